// The page around the game: the command line from the address's query, the stored settings
// (IndexedDB), sound unlocked and fullscreen asked for on the first touch's end, the screen kept
// awake while a match runs, the service worker that lets the game start offline.
//   ?seed=N        as --seed N (any other key=value is --key value, a bare key is --key)
//   ?trace=1       the trace lines collected in window.nogginTrace and logged to the console
//   ?input=URL     the scripted input at URL, as --input FILE
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  var trace = params.get('trace') === '1';
  var inputUrl = params.get('input');
  params.forEach(function (value, key) {
    if (key === 'trace' || key === 'input') return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  if (trace) args.push('--trace', '-');
  if (inputUrl) args.push('--input', '/input.jsonl');

  window.nogginTrace = [];
  // What the page did, for a look from outside (the browser tests read it).
  var state = window.noggin = { frames: 0, width: 0, height: 0, wakeLock: false, unlocked: false,
                                quit: false, prefsStored: 0, prefsPending: false, drawMs: 0, putMs: 0 };

  // Sound: the context starts suspended and is resumed on the first touch's end (a touchstart
  // does not count as the user's permission; its end, a click or a key does).
  var audio = null;
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (AudioContextClass) {
    var context = new AudioContextClass();
    var master = context.createGain();
    master.connect(context.destination);
    audio = { context: context, master: master, clips: new Map(), voices: new Map(), plays: 0 };
    // A voice that stops or is cut by the next clip fades out, and a level that changes (the
    // pause, a mute, a volume) glides, over 10 ms: a step in the wave is a click.
    audio.glide = function (param, value) {
      var now = context.currentTime;
      param.cancelScheduledValues(now);
      param.setValueAtTime(param.value, now);
      param.linearRampToValueAtTime(value, now + 0.01);
    };
    audio.fadeOut = function (voice) {
      try {
        audio.glide(voice.gain.gain, 0);
        voice.source.stop(context.currentTime + 0.012);
      } catch (e) {
        try { voice.source.stop(); } catch (e2) { /* already ended */ }
      }
    };
  }
  state.audio = audio;

  function unlock(event) {
    if (audio && audio.context.state !== 'running') audio.context.resume();
    if (event.type === 'touchend' && !state.unlocked) {
      // Fullscreen and landscape where the browser allows (a phone's, from a touch's end).
      var root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement) {
        root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
          if (screen.orientation && screen.orientation.lock)
            return screen.orientation.lock('landscape');
        }).catch(function () {});
      }
    }
    state.unlocked = true;
  }
  ['touchend', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });

  // The screen stays awake while a match runs; the lock ends when the page is hidden, so it is
  // asked for again when the page shows.
  var wakeLock = null, wantAwake = false;
  function holdAwake() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      state.wakeLock = true;
      lock.addEventListener('release', function () {
        wakeLock = null;
        state.wakeLock = false;
        holdAwake();
      });
      if (!wantAwake) lock.release();
    }).catch(function () {});
  }
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) holdAwake();
    else storePrefs();
  });
  window.addEventListener('pagehide', function () { storePrefs(); });

  // Settings live in /prefs, kept in IndexedDB: read before the game starts, written after
  // every change (the game says when).
  var storing = false, storeAgain = false;
  function storePrefs() {
    if (typeof FS === 'undefined' || !FS.syncfs) return;
    state.prefsPending = true;
    if (storing) { storeAgain = true; return; }
    storing = true;
    FS.syncfs(false, function () {
      storing = false;
      state.prefsStored++;
      if (storeAgain) { storeAgain = false; storePrefs(); }
      else state.prefsPending = false;
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    audio: audio,
    print: function (line) {
      if (trace && line.charAt(0) === '{') window.nogginTrace.push(line);
      console.log(line);
    },
    printErr: function (line) { console.warn(line); },
    preRun: [function () {
      FS.mkdir('/prefs');
      FS.mount(IDBFS, {}, '/prefs');
      addRunDependency('prefs');
      FS.syncfs(true, function () { removeRunDependency('prefs'); });
      if (inputUrl) {
        addRunDependency('input');
        fetch(inputUrl).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/input.jsonl', text);
        }).catch(function (e) {
          console.warn('noggin: cannot read the input ' + inputUrl + ': ' + e.message);
        }).finally(function () { removeRunDependency('input'); });
      }
    }],
    // Each drawn frame: its size, and the milliseconds spent drawing it into memory and
    // putting it on the canvas.
    onFrame: function (w, h, drawMs, putMs) {
      // Milliseconds from the navigation's start to the first frame on the canvas.
      if (!state.frames) state.firstFrameMs = performance.now();
      state.frames++;
      state.width = w;
      state.height = h;
      state.drawMs += drawMs;
      state.putMs += putMs;
    },
    keepAwake: function (on) {
      wantAwake = on;
      if (on) holdAwake();
      else if (wakeLock) wakeLock.release();
    },
    storePrefs: storePrefs,
    onQuit: function () { state.quit = true; },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('noggin: no offline copy: ' + e.message);
      });
    });
  }
})();
