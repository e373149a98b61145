// The game in a real browser: Debian's chromium, headless, at a phone's landscape viewport
// (780x360 CSS pixels, three device pixels to one, touch), played with real touch events.
//   node --test web/tests/browser.test.js   (after ./dev web --build-only)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('child_process');
const net = require('net');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { SITE, PHONE, serve, launch, phonePage, sleep } = require('./harness');

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(query = '?trace=1') {
  const p = await phonePage(browser);
  await p.page.goto(server.url + query);
  return p;
}

// The menu after start-up, with the trace on.
async function menu(p) {
  p = p || await open();
  await p.untilEvent((e) => e.event === 'scene' && e.name === 'Menu', 'the menu');
  await p.untilRect('StartButton');
  await sleep(1100);  // the menu takes taps a second after it shows
  return p;
}

// Through Play and the tutorial card to the kick-off.
async function kickOff(p) {
  await p.tapObject('StartButton');
  await p.untilEvent((e) => e.event === 'scene' && e.name === 'Game', 'the Game scene');
  await p.tapObject('TutorialDismiss');
  return p.untilEvent((e) => e.event === 'kickoff', 'the kick-off');
}

function states(trace, from) {
  return trace.filter((e) => e.event === 'state' && e.frame >= from);
}

test('start-up reaches the menu, drawn at the device\'s pixels, silent until a touch', async () => {
  const p = await menu();
  const s = await p.value('({w: noggin.width, h: noggin.height, frames: noggin.frames, ' +
                          'cw: Module.canvas.width, ch: Module.canvas.height, ' +
                          'audio: noggin.audio.context.state})');
  assert.deepEqual([s.w, s.h, s.cw, s.ch], [2340, 1080, 2340, 1080], 'a frame of every device pixel');
  assert.ok(s.frames > 0);
  assert.equal((await p.trace()).find((e) => e.event === 'start').headless, false);
  assert.equal(s.audio, 'suspended', 'no sound before the player touches the page');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test('the sound starts at the first tap\'s end; the touch\'s start alone does not start it', async () => {
  const p = await menu();
  await p.touch('touchStart', [{ id: 1, x: 50, y: 50 }]);
  await sleep(300);
  assert.equal(await p.value('noggin.audio.context.state'), 'suspended');
  await p.touch('touchEnd', []);
  await p.until('noggin.audio.context.state === "running"', 'the audio context running', 5000);
  await p.page.close();
});

test('every settings row steps on a tap; the stored level comes back after a reload', async () => {
  const p = await menu();
  await p.tapObject('SettingsButton');
  await p.untilStill('RowLevel/Next');  // the panel has sprung in
  const rows = [['RowTime', 'TimeMinutes'], ['RowScore', 'ScoreLimit'], ['RowArena', 'FieldIndex'],
                ['RowAvatar', 'selectedAvatar'], ['RowLevel', 'BotLevel']];
  const values = {};
  let stored = 0;
  for (const [row, key] of rows) {
    const before = await p.text(`${row}/Value`);
    const from = (await p.trace()).length;
    stored = await p.value('noggin.prefsStored');
    await p.tapObject(`${row}/Next`);
    const e = await p.untilEvent((x) => x.event === 'setting' && x.key === key, `${key} stored`,
                                 { from, timeout: 5000 });
    values[key] = e.value;
    await p.until(`Module.ccall('noggin_text', 'string', ['string'], ['${row}/Value']) !== ${JSON.stringify(before)}`,
                  `${row} showing its next value`, 5000);
  }
  const level = await p.text('RowLevel/Value');
  // Each change reaches the browser's storage by itself, and survives a reload.
  await p.until(`noggin.prefsStored > ${stored} && !noggin.prefsPending`, 'the settings stored', 5000);
  await p.page.reload();
  await menu(p);
  const file = await p.value('FS.readFile("/prefs/settings.ini", {encoding: "utf8"})');
  assert.match(file, new RegExp(`^BotLevel=${values.BotLevel}$`, 'm'));
  await p.tapObject('SettingsButton');
  await p.untilRect('RowLevel/Next');
  assert.equal(await p.text('RowLevel/Value'), level, 'the level row shows the stored level');
  await p.page.close();
});

test('Play, the tutorial dismissed, the kick-off, then a goal; two fingers walk and jump at once', async () => {
  const p = await menu();
  const kick = await kickOff(p);
  // One finger held on the movement area and dragged to the right, a second on Jump meanwhile.
  const joy = await p.untilRect('JoystickArea');
  const jump = await p.untilRect('Jump');
  const rest = await p.position('Player');
  const start = { id: 1, x: joy.x + joy.w / 2, y: joy.y + joy.h / 2 };
  const held = { ...start, x: 700 };  // the player walks towards the finger's side of the screen
  await p.touch('touchStart', [start]);
  await p.touch('touchMove', [held]);
  await sleep(150);
  const before = await p.position('Player');
  await p.touch('touchStart', [held, { id: 2, x: jump.x + jump.w / 2, y: jump.y + jump.h / 2 }]);
  const path = [];
  for (let i = 0; i < 12; ++i) {
    await sleep(50);
    path.push(await p.position('Player'));
  }
  await p.touch('touchEnd', []);
  const xs = path.map((q) => q[0]), ys = path.map((q) => q[1]);
  assert.ok(before[0] > rest[0] + 0.1, `one finger walks the player right (x ${rest[0]} then ${before[0]})`);
  assert.ok(Math.max(...ys) > rest[1] + 0.5, `the player jumps (y ${rest[1]} then ${ys.join(', ')})`);
  assert.ok(xs[xs.length - 1] > before[0] + 1, `walking on while in the air (x ${before[0]} then ${xs.join(', ')})`);
  // Left alone now, the bot scores sooner or later.
  const goal = await p.untilEvent((e) => e.event === 'goal', 'a goal', { timeout: 60000 });
  assert.ok(goal.player + goal.bot >= 1);
  // The goal buzzed the phone (where it has a vibration motor: the page asks for it all the same).
  await p.until('noggin.vibrations.includes(120)', 'a vibration for the goal', 2000);
  // Each frame only its changed parts are put on the canvas: after all those frames the canvas
  // still shows the whole last frame, pixel for pixel.
  const differ = await p.value(`(() => {
    const f = Module.nogginFrame;
    const shown = Module.nogginContext.getImageData(0, 0, f.width, f.height).data;
    const drawn = new Uint8Array(HEAPU8.buffer, f.rgba, f.width * f.height * 4);
    let n = 0;
    for (let i = 0; i < drawn.length; ++i) n += shown[i] !== drawn[i];
    return n;
  })()`);
  assert.equal(differ, 0, 'the canvas shows the frame drawn');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test('two players: chosen on the start panel, a finger on each side walks each head, the right one jumps', async () => {
  // Settings of the page's own (not the browser's storage, which the other tests share).
  const p = await menu(await open('?trace=1&settings=/tmp/two.ini'));
  assert.equal(await p.text('PlayersButton/PlayersLabel'), '1 PLAYER');
  await p.tapObject('PlayersButton');
  await p.until(`Module.ccall('noggin_text', 'string', ['string'], ['PlayersButton/PlayersLabel']) === '2 PLAYERS'`,
                'the choice shown', 2000);
  await kickOff(p);
  const left = await p.untilRect('JoystickArea');
  const right = await p.untilRect('P2JoystickArea');
  const jump = await p.untilRect('P2ActionArea/Jump');
  assert.ok(left.x + left.w <= PHONE.width / 2 && right.x >= PHONE.width / 2, 'each set on its own half');
  const rest1 = await p.position('Player'), rest2 = await p.position('Player2');
  // The left player's finger at its area's right end, the right one's at its area's left end,
  // both held at once; then the right player's other thumb on its Jump.
  const f1 = { id: 1, x: left.x + left.w - 4, y: left.y + left.h - 20 };
  const f2 = { id: 2, x: right.x + 4, y: right.y + right.h - 20 };
  await p.touch('touchStart', [f1]);
  await p.touch('touchStart', [f1, f2]);
  await sleep(500);
  await p.touch('touchStart', [f1, f2, { id: 3, x: jump.x + jump.w / 2, y: jump.y + jump.h / 2 }]);
  await sleep(300);
  const at1 = await p.position('Player'), at2 = await p.position('Player2');
  await p.touch('touchEnd', []);
  assert.ok(at1[0] > rest1[0] + 0.5, `the left head walks right (x ${rest1[0]} then ${at1[0]})`);
  assert.ok(at2[0] < rest2[0] - 0.5, `the right head walks left (x ${rest2[0]} then ${at2[0]})`);
  await p.untilEvent((e) => e.event === 'jump' && e.side === 'player2', 'the right player\'s jump', { timeout: 5000 });
  assert.ok(!(await p.trace(0)).some((e) => e.event === 'strike' && e.by === 'bot'), 'no bot');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test('the page hidden is silent and pauses the match at once; shown, the pause panel', async () => {
  const p = await menu();
  await kickOff(p);
  await p.until('noggin.audio.context.state === "running"', 'sound on after the taps', 5000);
  const from = (await p.trace()).length;
  const other = await browser.newPage();
  await other.bringToFront();
  await p.until('document.visibilityState === "hidden"', 'the page hidden', 5000);
  // Before the page draws again: the sound is suspended and the match paused, while hidden.
  await p.until('noggin.audio.context.state === "suspended"', 'the sound suspended while hidden', 2000);
  await p.untilEvent((e) => e.event === 'log' && /Paused/.test(e.text), 'the pause while hidden',
                     { from, timeout: 2000 });
  const frames = await p.value('noggin.frames');
  await sleep(300);
  assert.equal(await p.value('document.visibilityState'), 'hidden');
  const held = await p.position('Ball');
  await p.page.bringToFront();
  await p.until('document.visibilityState === "visible"', 'the page shown', 5000);
  await p.untilRect('PausePanel', 5000);
  assert.ok(await p.value(`noggin.frames > ${frames}`), 'frames drawn again once shown');
  await sleep(300);
  assert.deepEqual(await p.position('Ball'), held, 'still paused once shown');
  await p.until('noggin.audio.context.state === "running"', 'the sound back once shown', 5000);
  await other.close();
  await p.page.close();
});

test('back during a match pauses it; from the pause the page asks; Esc on the menu asks no Quit', async () => {
  const p = await menu();
  // No Quit in a page: Esc on the start panel (a desktop's key) leaves the menu as it is.
  await p.page.keyboard.press('Escape');
  await sleep(300);
  assert.equal(await p.rect('QuitPrompt'), null, 'no question about quitting in a page');
  assert.ok(!(await p.trace()).some((e) => e.event === 'quit'));
  await kickOff(p);
  const from = (await p.trace()).length;
  const address = await p.value('location.href');
  await p.value('history.back()');
  await p.untilEvent((e) => e.event === 'log' && /Paused/.test(e.text), 'the pause on back', { from, timeout: 5000 });
  await p.untilRect('PausePanel', 5000);
  assert.equal(await p.value('location.href'), address, 'still the game\'s page');
  assert.equal(await p.value('noggin.asked'), 0);
  // From the pause a second back asks; Stay keeps the game, paused, and a back pauses no more.
  await p.value('history.back()');
  await p.until('noggin.asked === 1 && getComputedStyle(document.getElementById("leave")).display !== "none"',
                'the question before leaving', 5000);
  const stay = await p.value('(() => { const r = document.getElementById("stay").getBoundingClientRect(); ' +
                             'return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()');
  assert.ok(stay.y + 24 <= PHONE.height, 'Stay on the screen');
  await p.tap(stay.x, stay.y);
  await p.until('getComputedStyle(document.getElementById("leave")).display === "none"', 'the question gone', 5000);
  assert.equal(await p.value('location.href'), address);
  await p.untilRect('PausePanel', 2000);
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

// A notched phone (insets emulated as a browser reports them through env(safe-area-inset-*)):
// the page hands them to the layout, which keeps every control inside; the scenery still fills
// the canvas.
test('with a notch\'s safe-area insets, every control lies inside the safe area', async () => {
  const p = await phonePage(browser);
  const insets = { left: 47, right: 47, top: 0, bottom: 21 };
  await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await p.page.goto(server.url + '?trace=1&scene=Game');
  await p.untilRect('Jump');
  assert.deepEqual(await p.value('Module.safeInsets()'), [insets.top, insets.right, insets.bottom, insets.left],
                   'the page reads the insets');
  await p.tapObject('TutorialDismiss');
  await p.untilEvent((e) => e.event === 'kickoff', 'the kick-off');
  for (const name of ['PauseButton', 'Jump', 'HeadKick', 'AirShoot', 'Shoot', 'JoystickArea']) {
    const r = await p.untilRect(name);
    assert.ok(r.x >= insets.left - 0.5 && r.x + r.w <= PHONE.width - insets.right + 0.5 &&
              r.y >= insets.top - 0.5 && r.y + r.h <= PHONE.height - insets.bottom + 0.5,
              `${name} inside the safe area: ${JSON.stringify(r)}`);
  }
  assert.deepEqual([await p.value('noggin.width'), await p.value('noggin.height')], [2340, 1080],
                   'the frame still covers the whole canvas');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

// A finger down and up between two frames (a tap shorter than a frame): both reach the game,
// in that order, in the same tick, on each of the match's buttons.
test('a tap shorter than a frame reaches the game whole on each button', async () => {
  // The recording (every input event the game took up, tick by tick) appears when the run ends.
  const p = await open('?trace=1&record=/tmp/taps.jsonl&scene=Game&seconds=16');
  await p.tapObject('TutorialDismiss');
  await p.untilEvent((e) => e.event === 'kickoff', 'the kick-off');
  const buttons = ['Jump', 'HeadKick', 'AirShoot', 'Shoot', 'PauseButton'];
  const at = {};
  for (const b of buttons) at[b] = await p.untilRect(b);
  const fromTrace = (await p.trace()).length;
  for (const b of buttons) {
    const r = at[b];
    // One task of the page: touchstart and touchend before any frame can run between them.
    await p.value(`(() => {
      const c = Module.canvas, x = ${r.x + r.w / 2}, y = ${r.y + r.h / 2};
      const t = new Touch({ identifier: 7, target: c, clientX: x, clientY: y, pageX: x, pageY: y });
      c.dispatchEvent(new TouchEvent('touchstart', { touches: [t], targetTouches: [t], changedTouches: [t], bubbles: true, cancelable: true }));
      c.dispatchEvent(new TouchEvent('touchend', { touches: [], targetTouches: [], changedTouches: [t], bubbles: true, cancelable: true }));
    })()`);
    await sleep(400);
  }
  await p.untilRect('PausePanel', 2000);
  await p.until('noggin.quit', 'the end of the run', 30000);
  const recorded = (await p.value('FS.readFile("/tmp/taps.jsonl", {encoding: "utf8"})'))
    .split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))
    .filter((e) => e.id === 7);
  assert.equal(recorded.length, 2 * buttons.length, JSON.stringify(recorded));
  for (let i = 0; i < buttons.length; ++i) {
    const [down, up] = recorded.slice(2 * i, 2 * i + 2);
    assert.deepEqual([down.type, up.type], ['down', 'up'], buttons[i]);
    assert.equal(down.frame, up.frame, `${buttons[i]}: the down and the up in one tick`);
  }
  // The moves made (the game's side of a tap of no length).
  const trace = await p.trace(fromTrace);
  assert.ok(trace.some((e) => e.event === 'jump' && e.side === 'player'), 'Jump jumps');
  assert.ok(trace.some((e) => e.event === 'log' && /Paused/.test(e.text)), 'Pause pauses');
  await p.page.close();
});

test('the manifest makes the game installable; once cached it starts with the server gone', async () => {
  const p = await open('');
  await p.until('noggin.frames > 0', 'a first frame');
  const manifest = await p.cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'fullscreen');
  assert.equal(parsed.orientation, 'landscape');
  // Its own id: an installed copy stays the same app when the start address changes.
  const { appId } = await p.cdp.send('Page.getAppId');
  assert.equal(appId, `${server.url}noggin`);
  const installability = await p.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installability.installabilityErrors, []);
  await p.until('navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || ' +
                'new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", () => r(true))))',
                'the offline copy', 20000);
  const version = await p.value('caches.keys().then((k) => k.join(","))');
  assert.match(version, /^noggin-[0-9a-f]{16}$/);
  await server.close();
  try {
    await p.page.reload();
    await p.until('window.noggin && noggin.frames > 0', 'a frame drawn offline', 20000);
    // A goal's link is the same page: it plays offline too.
    await p.page.goto(server.url + '?trace=1' + packLink(A_SECOND));
    await p.until('window.noggin && noggin.link === "played"', 'a shared goal played offline', 20000);
    assert.deepEqual(p.errors, []);
  } finally {
    server = await serve(undefined, { port: server.port });
  }
  await p.page.close();
});

// A plain static server (Last-Modified, no Cache-Control) lets the browser keep the old build's
// files as fresh; a new build must still reach the installed copy.
test('a new build reaches an installed copy behind a server that sends Last-Modified only', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-site-'));
  let plain;
  try {
    for (const f of fs.readdirSync(SITE)) fs.copyFileSync(path.join(SITE, f), path.join(dir, f));
    const weekAgo = new Date(Date.now() - 7 * 86400e3);
    for (const f of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, f), weekAgo, weekAgo);
    plain = await serve(dir, { lastModified: true });
    const p = await phonePage(browser);
    await p.page.goto(plain.url);
    await p.until('window.noggin && noggin.frames > 0', 'a first frame', 20000);
    await p.until('navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => k.length === 1)',
                  'the offline copy', 20000);
    const [first] = await p.value('caches.keys()');
    await p.page.reload();  // every file now in the browser's HTTP cache too
    await p.until('window.noggin && noggin.frames > 0', 'a frame', 20000);
    // The new build: another page.js, and so another worker (its version a digest of the files).
    fs.appendFileSync(path.join(dir, 'page.js'), '\nwindow.nogginBuild = 2;\n');
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(/noggin-[0-9a-f]{16}/, 'noggin-00000000000000b2'));
    await p.value('navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)');
    await p.until('caches.keys().then((k) => k.length === 1 && k[0] === "noggin-00000000000000b2")',
                  'the new build cached in place of the old', 20000);
    assert.notEqual(first, 'noggin-00000000000000b2');
    await p.page.reload();
    await p.until('window.noggin && noggin.frames > 0', 'a frame of the new build', 20000);
    assert.equal(await p.value('window.nogginBuild'), 2, 'the new build\'s page, not the one the HTTP cache kept');
    await p.page.close();
  } finally {
    await plain?.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// ./dev web's server: the compressed copies the build made, sent to a browser that takes them.
test('the served site comes compressed, as the build made it, and plays', async () => {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const server = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), SITE, '--port', String(port)],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    await new Promise((resolve, reject) => {
      server.stdout.once('data', resolve);
      server.once('exit', (code) => reject(new Error(`serve.py ended (${code})`)));
    });
    const p = await phonePage(browser);
    await p.page.goto(`http://127.0.0.1:${port}/?trace=1`);
    await p.untilEvent((e) => e.event === 'scene' && e.name === 'Menu', 'the menu', { timeout: 30000 });
    const sizes = await p.value(`(() => {
      const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/noggin.wasm'));
      return e && { encoded: e.encodedBodySize, decoded: e.decodedBodySize };
    })()`);
    const built = fs.statSync(path.join(SITE, 'noggin.wasm.br')).size;
    assert.equal(sizes.decoded, fs.statSync(path.join(SITE, 'noggin.wasm')).size);
    assert.equal(sizes.encoded, built, 'the brotli copy the build made, as it is');
    assert.deepEqual(p.errors, []);
    await p.page.close();
  } finally {
    server.kill();
  }
});

// What the player sees before the game has arrived, and when it cannot start.
test('a loading screen with the download\'s progress comes before the game\'s first frame', async () => {
  const slow = await serve(undefined, { slow: { '/noggin.wasm': 3000 } });
  try {
    const p = await phonePage(browser);
    await p.page.goto(slow.url);
    const seen = [];
    for (let i = 0; i < 200; ++i) {
      const s = await p.value('({f: noggin.frames, p: noggin.progress, line: document.getElementById("message").textContent, ' +
                              'shown: getComputedStyle(document.getElementById("loading")).display !== "none"})');
      if (s.f > 0) break;
      if (s.shown && /^Loading… \d+%$/.test(s.line)) seen.push(s.p);
      await sleep(50);
    }
    assert.ok(seen.some((x) => x > 0.1 && x < 0.9), `progress shown partway (${seen.join(', ')})`);
    assert.deepEqual(seen, [...seen].sort((a, b) => a - b), 'it only grows');
    await p.until('noggin.frames > 0', 'the first frame', 20000);
    assert.equal(await p.value('getComputedStyle(document.getElementById("loading")).display'), 'none');
    assert.deepEqual(p.errors, []);
    await p.page.close();
  } finally {
    await slow.close();
  }
});

test('a missing or damaged game, or no WebAssembly, leaves a one-line message', async () => {
  const cases = [
    { what: 'the wasm missing', missing: ['/noggin.wasm'], expect: /could not be loaded \(noggin\.wasm: 404/ },
    { what: 'the wasm damaged', extra: { '/noggin.wasm': Buffer.from('not a program at all') }, expect: /damaged \(noggin\.wasm/ },
    { what: 'the script missing', missing: ['/noggin.js'], expect: /noggin\.js is missing/ },
    { what: 'the script damaged', extra: { '/noggin.js': 'var Module = ; (' }, expect: /noggin\.js did not start/ },
    { what: 'no WebAssembly', noWasm: true, expect: /no WebAssembly/ },
  ];
  for (const c of cases) {
    // A server each: another origin, with no offline copy of a whole build to fall back on.
    const s = await serve(undefined, { missing: c.missing || [], extra: c.extra || {} });
    try {
      const p = await phonePage(browser);
      if (c.noWasm) await p.page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await p.page.goto(s.url);
      const line = await p.until('window.noggin && noggin.failed', `${c.what}: a message`, 15000);
      assert.match(line, c.expect, c.what);
      const shown = await p.value('({text: document.getElementById("message").textContent, ' +
                                  'height: document.getElementById("message").getBoundingClientRect().height, ' +
                                  'size: parseFloat(getComputedStyle(document.getElementById("message")).lineHeight) || ' +
                                  '1.3 * parseFloat(getComputedStyle(document.getElementById("message")).fontSize)})');
      assert.equal(shown.text, line, `${c.what}: on the page`);
      assert.ok(shown.height < 2.2 * shown.size, `${c.what}: one line (${shown.height} px)`);
      assert.equal(await p.value('noggin.frames'), 0);
      await p.page.close();
    } finally {
      await s.close();
    }
  }
});

// The same seed and input give the same match in every build: a script of touches (aimed with the
// trace's controls event) played headless in the page (?input=URL), under node and natively
// when the desktop build is at hand ($NOGGIN_NATIVE); and drawn in the page on the real clock.
test('a seeded scripted minute traces the same on every run, in Chromium, node and natively', async () => {
  const lines = (out) => out.split('\n').filter((l) => l.startsWith('{'));
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-same-'));
  // Every run starts from no settings (a match stores its records there).
  let runs = 0;
  const nodeRun = (args) => lines(execFileSync(process.execPath,
    ['--no-experimental-fetch', path.join(SITE, 'noggin.js'), '--headless',
     '--settings', `node-${++runs}.ini`, ...args, '--trace', '-'],
    { cwd: tmp, maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'ignore'] }).toString());
  const pageRun = async (query) => {
    const p = await open(query);
    await p.until('window.noggin && noggin.quit || window.nogginTrace.some((l) => l.includes(\'"summary"\'))',
                  'the end of the run', 120000);
    await sleep(200);
    const trace = await p.value('window.nogginTrace');
    assert.deepEqual(p.errors, []);
    await p.page.close();
    return trace;
  };
  try {
    // Walks both ways, jumps, headers and shots, at the controls' places in a 1280x720 frame.
    const controls = nodeRun(['--scene', 'Game', '--frames', '2']).map((l) => JSON.parse(l))
      .find((e) => e.event === 'controls').items;
    const at = (name) => {
      const r = controls.find((i) => i.name === name);
      return { x: Math.round(r.x + r.w / 2), y: Math.round(r.y + r.h / 2) };
    };
    const script = [];
    const touch = (frame, type, id, p) => script.push(JSON.stringify({ frame, type, id, ...p }));
    const tap = (frame, id, p) => { touch(frame, 'down', id, p); touch(frame + 4, 'up', id, p); };
    tap(10, 1, at('TutorialDismiss'));
    const joy = at('Joystick');
    for (let f = 300, k = 0; f < 3500; f += 120, ++k) {
      const side = k % 3 === 2 ? -1 : 1;
      touch(f, 'down', 1, joy);
      touch(f + 2, 'move', 1, { x: side > 0 ? 1200 : 20, y: joy.y });
      tap(f + 20 + (k % 4) * 10, 2, at(['Jump', 'HeadKick', 'Shoot', 'AirShoot'][k % 4]));
      touch(f + 90, 'up', 1, { x: side > 0 ? 1200 : 20, y: joy.y });
    }
    script.push(JSON.stringify({ frame: 3600, type: 'end' }));
    const text = script.join('\n') + '\n';
    fs.writeFileSync(path.join(tmp, 'script.jsonl'), text);
    server.extra['/script.jsonl'] = text;
    const query = '?headless&settings=/tmp/d.ini&trace=1&seed=20&scene=Game&input=script.jsonl';
    // (Each page run has a file system of its own: /tmp/d.ini is new every time.)
    const first = await pageRun(query);
    const second = await pageRun(query);
    assert.ok(first.some((l) => l.includes('"goal"')), 'a minute with goals in it');
    assert.ok(first.some((l) => l.includes('"jump"') && l.includes('"player"')), 'the player jumps');
    assert.deepEqual(second, first, 'the same in Chromium on a second run');
    const run = ['--seed', '20', '--scene', 'Game', '--input', 'script.jsonl'];
    assert.deepEqual(nodeRun(run), first, 'the same under node');
    if (process.env.NOGGIN_NATIVE) {
      const out = execFileSync(process.env.NOGGIN_NATIVE,
        ['--headless', '--settings', 'native.ini', ...run, '--trace', '-'],
        { cwd: tmp, maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'ignore'] }).toString();
      assert.deepEqual(lines(out), first, 'the same natively, line for line');
    }
    // Drawn in the page on the real clock, the ticks come as the frames allow: the match is still
    // the one a headless run of the same frame size plays.
    const drawn = await pageRun('?settings=/tmp/d.ini&trace=1&seed=20&scene=Game&autoplay&seconds=8');
    const headless = nodeRun(['--seed', '20', '--scene', 'Game', '--autoplay', '--seconds', '8',
                              '--window', '2340x1080']);
    const body = (t) => t.filter((l) => !l.includes('"event":"start"'));
    assert.deepEqual(body(drawn), body(headless));
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});

test('held upright, the phone shows the turn card over a held match; turned back, play goes on', async () => {
  const p = await menu();
  await kickOff(p);
  await sleep(500);
  await p.page.setViewport({ ...PHONE, width: 360, height: 780, isLandscape: false });
  await p.untilRect('TurnDeviceCard', 5000);
  await p.until('noggin.width === 1080 && noggin.height === 2340', 'an upright frame of every device pixel', 5000);
  const held = await p.position('Ball');
  await sleep(700);
  assert.deepEqual(await p.position('Ball'), held, 'nothing moves under the card');
  if (process.env.NOGGIN_SHOT_DIR) await p.page.screenshot({ path: `${process.env.NOGGIN_SHOT_DIR}/upright.png` });
  await p.page.setViewport(PHONE);
  await p.until('noggin.width === 2340 && noggin.height === 1080', 'a landscape frame again', 5000);
  assert.equal(await p.rect('TurnDeviceCard'), null);
  await sleep(500);
  assert.notDeepEqual(await p.position('Ball'), held, 'the match goes on');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

// A goal shared as a link: SHARE (after a goal, and on the end panel for the last one) copies
// "<the page's address>#r=<the recording packed>"; a page opened at it plays the goal as it went.
const zlib = require('zlib');
const SMALL_PHONE = { ...PHONE, width: 667, height: 375, deviceScaleFactor: 2 };  // 1334x750

// The recording a link carries, unpacked here by node's own inflate and checksum: one byte of
// format (1), raw DEFLATE, the CRC-32 of the text (little-endian).
function linkRecording(link) {
  const bytes = Buffer.from(link.slice(link.indexOf('#r=') + 3), 'base64url');
  assert.equal(bytes[0], 1, 'the format byte');
  const text = zlib.inflateRawSync(bytes.subarray(1, bytes.length - 4)).toString('utf8');
  assert.equal(bytes.readUInt32LE(bytes.length - 4), zlib.crc32(text), 'the checksum');
  return text;
}

// A link's fragment for a recording, packed here with node's own deflate.
function packLink(text) {
  const crc = Buffer.alloc(4);
  crc.writeUInt32LE(zlib.crc32(text));
  return '#r=' + Buffer.concat([Buffer.from([1]), zlib.deflateRawSync(text), crc]).toString('base64url');
}
// A second of the Game scene, untouched.
const A_SECOND = '{"record":1,"seed":0,"window":"2340x1080","scene":"Game","settings":{}}\n{"frame":60,"type":"end"}\n';

// The ball at each tick of the Game scene (state events with ?state-every=1), by the scene's tick.
function ballPath(trace) {
  const load = trace.find((e) => e.event === 'scene' && e.name === 'Game').frame;
  return new Map(trace.filter((e) => e.event === 'state').map((e) => [e.frame - load, e.ball]));
}

async function allowClipboard(p, on) {
  const origin = server.url.slice(0, -1);
  for (const name of ['clipboard-write', 'clipboard-read'])
    await p.cdp.send('Browser.setPermission', { origin, permission: { name },
                                                setting: on ? 'granted' : 'denied' });
}

async function shot(p, name) {
  if (process.env.NOGGIN_SHOT_DIR) await p.page.screenshot({ path: `${process.env.NOGGIN_SHOT_DIR}/${name}.png` });
}

// The seeded bot scores against an idle player within some ten seconds of the kick-off.
async function goalPage(viewport, query) {
  const p = await phonePage(browser);
  await p.page.setViewport(viewport);
  await p.page.goto(server.url + query);
  await p.tapObject('TutorialDismiss');
  await p.untilEvent((e) => e.event === 'goal', 'a goal', { timeout: 90000 });
  return p;
}

test('a goal shared from the page plays the same in a new page, and the desktop makes the same link', async () => {
  // As a player comes to it: the menu, Play, the tutorial card, then the bot's goal.
  const query = '?trace=1&state-every=1&seed=13';
  const p = await menu(await open(query));
  await kickOff(p);
  await p.untilEvent((e) => e.event === 'goal', 'a goal', { timeout: 90000 });
  await allowClipboard(p, true);
  const share = await p.untilRect('ShareButton', 5000);
  await shot(p, 'share-2340x1080');
  await p.tap(share.x + share.w / 2, share.y + share.h / 2);
  const shared = await p.until('noggin.shared && noggin.shared.copied !== null && noggin.shared', 'the link copied', 5000);
  assert.equal(shared.copied, true);
  assert.equal(await p.value('navigator.clipboard.readText()'), shared.link, 'on the clipboard');
  assert.equal(await p.value('getComputedStyle(document.getElementById("toast")).display'), 'block');
  assert.equal(await p.value('document.getElementById("toast").textContent'), 'LINK COPIED');
  await shot(p, 'copied-2340x1080');
  const base = server.url + query;
  assert.ok(shared.link.startsWith(base + '#r='), shared.link.slice(0, 80));
  const original = await p.trace();
  const load = original.find((e) => e.event === 'scene' && e.name === 'Game').frame;
  const goal = original.find((e) => e.event === 'goal');
  const pressed = original.find((e) => e.event === 'share');
  assert.equal(pressed.tick, goal.frame - load + 30, 'the match up to half a second after the goal');
  await p.page.close();

  // The link opened in another page, of another size: the goal as it went, every tick.
  const q = await phonePage(browser);
  await q.page.setViewport(SMALL_PHONE);
  await q.page.goto(shared.link);
  // The goal at normal speed, then its last two seconds again at half speed.
  await q.untilRect('ReplayBadge', 60000);
  await shot(q, 'slow-1334x750');
  await q.until('noggin.link === "played"', 'the shared goal played', 60000);
  const replayed = await q.trace();
  assert.deepEqual(replayed.filter((e) => e.event === 'replay').map((e) => [e.start, e.end]),
                   [[goal.frame - load - 120, goal.frame - load]], 'one half-speed pass of the goal');
  assert.deepEqual([await q.value('noggin.width'), await q.value('noggin.height')], [2340, 1080],
                   'played in the frame it was recorded in');
  const before = ballPath(original), after = ballPath(replayed);
  assert.equal(after.size, pressed.tick, 'every tick of the recording');
  for (const [tick, ball] of after) assert.deepEqual(ball, before.get(tick), `the ball at tick ${tick}`);
  assert.deepEqual(replayed.filter((e) => e.event === 'goal').map((e) => e.frame), [goal.frame - load]);
  // Then a match is offered.
  assert.equal(await q.value('getComputedStyle(document.getElementById("offer")).display'), 'flex');
  await shot(q, 'offer-1334x750');
  const play = await q.value('(() => { const r = document.getElementById("play").getBoundingClientRect(); ' +
                             'return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()');
  await q.tap(play.x, play.y);
  await q.until('window.noggin && noggin.frames > 0 && location.hash === "" && noggin.link === ""', 'the page again', 20000);
  await q.untilRect('StartButton');
  assert.deepEqual(q.errors, []);
  await q.page.close();

  // The same goal's link made by a build whose match runs otherwise (here the generator one
  // step on, the check kept): found out in the unseen run, said in one line, and the page starts
  // without it; the goal is not shown.
  const recording = linkRecording(shared.link);
  const other = recording.replace(/"random":\[(\d*)(\d),/, (m, head, d) => `"random":[${head}${d === '0' ? 1 : d - 1},`);
  assert.notEqual(other, recording);
  assert.match(recording.split('\n')[0], /"check":\[\d+,"[0-9a-f]{16}"\]/, 'the link carries its check');
  const o = await phonePage(browser);
  await o.page.goto(base + packLink(other));
  let line = null;
  for (const end = Date.now() + 60000; !line && Date.now() < end; await sleep(100)) {
    // (The page reloads itself meanwhile.)
    try { line = await o.value('window.noggin && noggin.linkRefused'); } catch (e) { /* reloading */ }
  }
  assert.equal(line, 'This goal\'s link cannot be played: it was made by another version of the game');
  assert.equal(await o.value('document.getElementById("note").textContent'), line);
  await o.untilEvent((e) => e.event === 'scene' && e.name === 'Menu', 'the menu');
  assert.ok(!(await o.trace()).some((e) => e.event === 'scene' && e.name === 'Game'), 'no replay');
  assert.equal(await o.value('location.hash'), '');
  assert.equal(await o.value('getComputedStyle(document.getElementById("caption")).display'), 'none');
  await shot(o, 'other-build-link');
  assert.deepEqual(o.errors, []);
  await o.page.close();

  // The desktop's --replay-link of the same recording gives the same link, and its --replay
  // of the link the same ball.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-link-'));
  try {
    fs.writeFileSync(path.join(tmp, 'goal.jsonl'), linkRecording(shared.link));
    const game = process.env.NOGGIN_NATIVE ? [process.env.NOGGIN_NATIVE]
      : [process.execPath, '--no-experimental-fetch', path.join(SITE, 'noggin.js')];
    const run = (args) => execFileSync(game[0], [...game.slice(1), ...args],
                                       { cwd: tmp, maxBuffer: 1 << 26 }).toString();
    assert.equal(run(['--replay-link', 'goal.jsonl', '--link-base', base]).trim(), shared.link);
    const native = run(['--headless', '--replay', shared.link, '--state-every', '1', '--trace', '-'])
      .split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    assert.deepEqual([...ballPath(native)], [...after], 'the same ball on the desktop');
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
});

test('a damaged or foreign link says so in one line, plays nothing and the menu comes', async () => {
  const good = packLink(A_SECOND);
  const flip = (s, i) => s.slice(0, i) + (s[i] === 'A' ? 'B' : 'A') + s.slice(i + 1);
  const cases = [
    ['one character changed', flip(good, Math.floor(good.length / 2))],
    ['cut short', good.slice(0, good.length - 6)],
    ['another format', '#r=' + Buffer.from([2, 1, 2, 3, 4, 5]).toString('base64url')],
    ['not a link of ours at all', '#r=hello-there'],
    ['a frame the page cannot hold', packLink(A_SECOND.replace('2340x1080', '16384x16384'))],
  ];
  for (const [what, hash] of cases) {
    const p = await phonePage(browser);
    await p.page.goto(server.url + '?trace=1' + hash);
    const line = await p.until('window.noggin && noggin.linkRefused', `${what}: a message`, 15000);
    assert.match(line, /^This goal's link cannot be played: /, what);
    const shown = await p.value('(() => { const n = document.getElementById("note"); ' +
                                'return {text: n.textContent, shown: getComputedStyle(n).display, ' +
                                'height: n.getBoundingClientRect().height, ' +
                                'size: 1.3 * parseFloat(getComputedStyle(n).fontSize)}; })()');
    assert.equal(shown.text, line, what);
    assert.equal(shown.shown, 'block', what);
    assert.ok(shown.height < 2 * shown.size + 30, `${what}: one line (${shown.height} px)`);
    await p.untilEvent((e) => e.event === 'scene' && e.name === 'Menu', `${what}: the menu`);
    const trace = await p.trace();
    assert.ok(!trace.some((e) => e.event === 'scene' && e.name === 'Game'), `${what}: no replay`);
    assert.equal(await p.value('location.hash'), '', `${what}: the link taken off the address`);
    assert.deepEqual(p.errors, []);
    await p.page.close();
  }
});

test('at 1334x750: SHARE after a goal and on the end panel; a refused copy shows the link to copy by hand', async () => {
  const p = await goalPage(SMALL_PHONE, '?trace=1&scene=Game&seed=13&set=TimeMinutes=0');
  await allowClipboard(p, true);
  const share = await p.untilRect('ShareButton', 5000);
  await shot(p, 'share-1334x750');
  await p.tap(share.x + share.w / 2, share.y + share.h / 2);
  await p.until('noggin.shared && noggin.shared.copied === true', 'the link copied', 5000);
  await shot(p, 'copied-1334x750');
  // The match's end: SHARE on the end panel, for its last goal.
  const end = await p.untilStill('EndShare', 120000);
  const goals = (await p.trace()).filter((e) => e.event === 'goal');
  await shot(p, 'end-share-1334x750');
  await allowClipboard(p, false);
  await p.tap(end.x + end.w / 2, end.y + end.h / 2);
  const shared = await p.until('noggin.shared && noggin.shared.copied === false && noggin.shared', 'the copy refused', 5000);
  const box = await p.value('(() => { const t = document.getElementById("linktext"); return {shown: ' +
                            'getComputedStyle(document.getElementById("linkbox")).display, value: t.value, ' +
                            'from: t.selectionStart, to: t.selectionEnd, height: t.getBoundingClientRect().height}; })()');
  assert.equal(box.shown, 'block');
  assert.equal(box.value, shared.link, 'the link in the line');
  assert.deepEqual([box.from, box.to], [0, shared.link.length], 'selected, ready to copy');
  assert.ok(box.height >= 44 && box.height < 80, `one line (${box.height} px)`);
  await shot(p, 'by-hand-1334x750');
  const last = goals[goals.length - 1].frame;
  const lines = linkRecording(shared.link).trim().split('\n');
  assert.deepEqual(JSON.parse(lines[lines.length - 1]), { frame: last + 30, type: 'end' },
                   'the match up to just after its last goal');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});

test('a match whose screen turned cannot be shared: SHARE says so in one line', async () => {
  const p = await phonePage(browser);
  await p.page.goto(server.url + '?trace=1&scene=Game&seed=13');
  await p.tapObject('TutorialDismiss');
  await p.untilEvent((e) => e.event === 'kickoff', 'the kick-off');
  await p.page.setViewport({ ...PHONE, width: 360, height: 780, isLandscape: false });
  await p.untilRect('TurnDeviceCard', 5000);
  await p.page.setViewport(PHONE);
  await p.untilEvent((e) => e.event === 'goal', 'a goal', { timeout: 90000 });
  const share = await p.untilRect('ShareButton', 5000);
  await p.tap(share.x + share.w / 2, share.y + share.h / 2);
  const why = await p.until('noggin.shared && noggin.shared.refused', 'the refusal', 5000);
  assert.match(why, /screen changed size/);
  assert.equal(await p.value('getComputedStyle(document.getElementById("note")).display'), 'block');
  assert.equal(await p.value('getComputedStyle(document.getElementById("linkbox")).display'), 'none');
  assert.deepEqual(p.errors, []);
  await p.page.close();
});
