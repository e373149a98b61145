// The page around the game: a loading screen with the download's progress (and a one-line
// message when the game cannot start), the command line from the address's query, the stored
// settings (IndexedDB), sound unlocked and fullscreen asked for on the first touch's end, sound
// suspended at once while the page is hidden, the back gesture handed to the game, the screen
// kept awake while a match runs, the service worker that lets the game start offline.
//   ?seed=N        as --seed N (any other key=value is --key value, a bare key is --key)
//   ?trace=1       the trace lines collected in window.nogginTrace and logged to the console
//   ?input=URL     the scripted input at URL, as --input FILE
//   ?draw=webgl    frames put on the canvas through WebGL 2 (for comparing the two ways)
//   #r=...         a shared goal's link: the goal is played, then a match is offered
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  var trace = params.get('trace') === '1';
  var inputUrl = params.get('input');
  // ?draw=webgl: frames put on the canvas through WebGL instead of a 2D context's image data.
  var draw = params.get('draw');
  params.forEach(function (value, key) {
    if (key === 'trace' || key === 'input' || key === 'draw') return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  if (trace) args.push('--trace', '-');
  if (inputUrl) args.push('--input', '/input.jsonl');

  window.nogginTrace = [];
  // What the page did, for a look from outside (the browser tests and figures read it).
  var state = window.noggin = { frames: 0, width: 0, height: 0, wakeLock: false, unlocked: false,
                                quit: false, prefsStored: 0, prefsPending: false, drawMs: 0, putMs: 0,
                                progress: 0, failed: '', scene: '', firstMenuFrameMs: 0,
                                frameTimes: null, longTasks: [], vibrations: [], asked: 0 };

  // The loading screen, drawn by the page itself while the game downloads.
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');
  var fill = loading.querySelector('.fill');
  function progress(fraction) {
    state.progress = fraction;
    fill.style.width = (100 * fraction).toFixed(1) + '%';
    if (!state.failed) message.textContent = 'Loading… ' + Math.floor(100 * fraction) + '%';
  }
  // The one line a player sees when the game cannot start.
  function fail(text) {
    if (state.failed) return;
    state.failed = text;
    loading.style.display = 'flex';
    fill.parentNode.style.display = 'none';
    message.textContent = text;
  }
  window.nogginFail = fail;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Noggin: it has no WebAssembly.');
    return;
  }
  // The raw size of the .wasm (written in by the build): the download's whole, also when it
  // arrives compressed.
  var wasmBytes = Number((document.querySelector('meta[name="noggin-wasm-bytes"]') || {}).content) || 0;
  // Asked for at once, beside the script rather than after it.
  var wasmResponse = fetch('noggin.wasm', { credentials: 'same-origin' });
  // The response again, counting its bytes as they arrive.
  function counted(response) {
    var total = wasmBytes || Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader || typeof ReadableStream !== 'function')
      return response;
    var reader = response.body.getReader(), got = 0;
    var stream = new ReadableStream({
      pull: function (c) {
        return reader.read().then(function (r) {
          if (r.done) { c.close(); return; }
          got += r.value.byteLength;
          if (total) progress(Math.min(got / total, 1));
          c.enqueue(r.value);
        });
      },
    });
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }
  function instantiate(imports, receive) {
    state.wasmAsked = true;
    wasmResponse.then(function (response) {
      if (!response.ok) {
        var e = new Error('Noggin could not be loaded (noggin.wasm: ' + response.status + ' ' +
                          response.statusText + '). Reload to try again.');
        e.noggin = true;
        throw e;
      }
      var r = counted(response);
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(r, imports);
      return r.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      progress(1);
      message.textContent = 'Starting…';
      receive(result.instance, result.module);
    }).catch(function (e) {
      fail(e.noggin ? e.message : e instanceof TypeError
        ? 'Noggin could not be loaded (no connection?). Reload to try again.'
        : 'Noggin is damaged (noggin.wasm: ' + (e.name || 'unreadable') + '). Reload to try again.');
    });
    return {};
  }

  // Where the screen's notch and rounded corners leave room, in CSS pixels: top, right, bottom,
  // left (env(safe-area-inset-*), measured on an element placed by them).
  // Measured again only when the viewport changes (a turn, a toolbar), not every frame.
  var safe = document.getElementById('safe');
  var insets = null;
  function measureInsets() {
    var r = safe.getBoundingClientRect();
    var w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
    insets = [Math.max(0, r.top), Math.max(0, w - r.right), Math.max(0, h - r.bottom),
              Math.max(0, r.left)];
  }
  function safeInsets() {
    if (!insets) measureInsets();
    return insets;
  }
  window.addEventListener('resize', function () { insets = null; });
  if (window.visualViewport) visualViewport.addEventListener('resize', function () { insets = null; });

  // Tasks of the main thread over 50 ms, for the figures.
  if (typeof PerformanceObserver === 'function') {
    try {
      new PerformanceObserver(function (list) {
        list.getEntries().forEach(function (e) { state.longTasks.push([e.startTime, e.duration]); });
      }).observe({ type: 'longtask', buffered: true });
    } catch (e) { /* no long-task timing here */ }
  }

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
    if (audio && audio.context.state !== 'running' && !document.hidden) audio.context.resume();
    if (!state.unlocked) holdBack();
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
  // Hidden, the page is silent at once (the game pauses a match at once too: see
  // engine/web); shown again, sound goes on where the player had let it.
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) {
      if (audio && state.unlocked) audio.context.resume();
      holdAwake();
    } else {
      if (audio) audio.context.suspend();
      storePrefs();
    }
  });

  // The back gesture: the page keeps an entry of its own in the history, and each back taken
  // from it goes to the game first. During a match it pauses, on a settings panel it closes the
  // panel; from the pause (or the start panel) the page asks before the player leaves. The entry
  // is added once the player has touched the page (a browser skips entries added before).
  var leave = document.getElementById('leave');
  var backHeld = false;
  function holdBack() {
    if (backHeld || !history.pushState) return;
    backHeld = true;
    history.pushState({ noggin: true }, '');
  }
  function ask() {
    state.asked++;
    leave.style.display = 'flex';
  }
  document.getElementById('stay').addEventListener('click', function () {
    leave.style.display = 'none';
    holdBack();
  });
  document.getElementById('go').addEventListener('click', function () {
    leave.style.display = 'none';
    history.back();
  });
  window.addEventListener('popstate', function () {
    if (!backHeld) return;
    backHeld = false;
    var what = typeof Module._noggin_back === 'function' ? Module._noggin_back() : 2;
    if (what === 0) holdBack();
    else if (what === 1) ask();
    else history.back();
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

  var links = sharedGoals();

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    nogginDraw: draw,
    audio: audio,
    print: function (line) {
      if (trace && line.charAt(0) === '{') window.nogginTrace.push(line);
      console.log(line);
    },
    printErr: function (line) { console.warn(line); },
    instantiateWasm: instantiate,
    onAbort: function (what) { fail('Noggin stopped: ' + what + '. Reload to try again.'); },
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
      var now = performance.now();
      // Milliseconds from the navigation's start to the first frame on the canvas, and to the
      // menu's first.
      if (!state.frames) {
        state.firstFrameMs = now;
        loading.style.display = 'none';
      }
      if (state.scene === 'Menu' && !state.firstMenuFrameMs) state.firstMenuFrameMs = now;
      if (state.frameTimes) state.frameTimes.push(now);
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
    // The scene the frames show from now on.
    onScene: function (name) { state.scene = name; },
    safeInsets: safeInsets,
    // A goal, a stun: a short buzz where the device has one.
    vibrate: function (ms) {
      state.vibrations.push(ms);
      if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) { /* not allowed */ } }
    },
    storePrefs: storePrefs,
    onQuit: function () {
      state.quit = true;
      links.ended();
    },
    sharedLink: links.opened,
    onLink: links.taken,
    shareLink: links.share,
    shareRefused: links.refused,
  };

  // Goals shared as links. SHARE (drawn by the game after a goal and on the end panel) hands
  // the page a link to copy: copied, "LINK COPIED" shows for a moment; where the browser refuses,
  // the link shows in a line to copy by hand. A page opened at a link (#r=...) plays its goal,
  // then offers a match; a link that cannot be played is said in one line, and the game starts
  // as it would without it.
  function sharedGoals() {
    var opened = location.hash.indexOf('#r=') === 0 ? location.hash : '';
    var base = location.href.split('#')[0];
    var toast = document.getElementById('toast'), box = document.getElementById('linkbox');
    var text = document.getElementById('linktext'), note = document.getElementById('note');
    var offer = document.getElementById('offer'), caption = document.getElementById('caption');
    var toastTimer = 0;
    state.link = opened ? 'opened' : '';
    state.shared = null;
    // A link pasted over the page's own address changes only its fragment: played all the same.
    window.addEventListener('hashchange', function () {
      if (location.hash.indexOf('#r=') === 0) location.reload();
    });
    function confirm() {
      box.style.display = 'none';
      toast.style.display = 'block';
      clearTimeout(toastTimer);
      toastTimer = setTimeout(function () { toast.style.display = 'none'; }, 2500);
    }
    function byHand(link) {
      toast.style.display = 'none';
      text.value = link;
      box.style.display = 'block';
      text.focus();
      text.select();
    }
    var noteTimer = 0;
    // One line at the top of the page, for some seconds.
    function say(line) {
      note.textContent = line;
      note.style.display = 'block';
      clearTimeout(noteTimer);
      noteTimer = setTimeout(function () { note.style.display = 'none'; }, 8000);
    }
    var refusedBefore = null;
    try {
      refusedBefore = sessionStorage.getItem('noggin-link-refused');
      sessionStorage.removeItem('noggin-link-refused');
    } catch (e) { /* no storage */ }
    if (refusedBefore && !opened) {
      state.link = 'refused';
      state.linkRefused = refusedBefore;
      say(refusedBefore);
    }
    text.addEventListener('focus', function () { text.select(); });
    document.getElementById('linkclose').addEventListener('click', function () {
      box.style.display = 'none';
    });
    document.getElementById('again').addEventListener('click', function () { location.reload(); });
    document.getElementById('play').addEventListener('click', function () {
      history.replaceState(null, '', base);
      location.reload();
    });
    return {
      opened: opened,
      share: function (link) {
        var shared = state.shared = { link: link, copied: null };
        function done(ok) {
          if (state.shared !== shared) return;
          shared.copied = ok;
          if (ok) confirm(); else byHand(link);
        }
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(link).then(function () { done(true); },
                                                   function () { done(false); });
        } else {
          done(false);
        }
      },
      // The game says why a goal cannot be shared (the screen turned during its match).
      refused: function (why) {
        state.shared = { link: '', copied: false, refused: why };
        say(why.charAt(0).toUpperCase() + why.slice(1) + '.');
      },
      // The game took the link (and plays its goal), or says in one line why it cannot.
      taken: function (ok, why) {
        if (ok) {
          state.link = 'playing';
          message.textContent = 'Finding the goal…';
          caption.style.display = 'block';
          return;
        }
        var line = 'This goal\'s link cannot be played: ' + why;
        history.replaceState(null, '', base);
        if (state.link === 'playing') {
          // Found out during its unseen run (the match runs otherwise in this version): the
          // page starts again without the link, and says so there.
          try { sessionStorage.setItem('noggin-link-refused', line); } catch (e) { /* none */ }
          location.reload();
          return;
        }
        state.link = 'refused';
        state.linkRefused = line;
        say(line);
      },
      ended: function () {
        if (state.link !== 'playing') return;
        state.link = 'played';
        caption.style.display = 'none';
        offer.style.display = 'flex';
      },
    };
  }

  // The game's script, after the page's: a missing or damaged one leaves a message.
  var script = document.createElement('script');
  script.src = 'noggin.js';
  script.onerror = function () {
    fail('Noggin could not be loaded (noggin.js is missing). Reload to try again.');
  };
  script.onload = function () {
    if (!state.wasmAsked) fail('Noggin is damaged (noggin.js did not start). Reload to try again.');
  };
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('noggin: no offline copy: ' + e.message);
      });
    });
  }
})();
