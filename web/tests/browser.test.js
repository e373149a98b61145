// The game in a real browser: Debian's chromium, headless, at a phone's landscape viewport
// (780x360 CSS pixels, three device pixels to one, touch), played with real touch events.
//   node --test web/tests/browser.test.js   (after ./dev web --build-only)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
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
  await p.untilRect('RowLevel/Next');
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

test('the page hidden pauses the match as a lost focus does', async () => {
  const p = await menu();
  await kickOff(p);
  const from = (await p.trace()).length;
  const other = await browser.newPage();
  await other.bringToFront();
  await p.until('document.visibilityState === "hidden"', 'the page hidden', 5000);
  await p.page.bringToFront();
  await p.until('document.visibilityState === "visible"', 'the page shown', 5000);
  await p.untilEvent((e) => e.event === 'log' && /Paused/.test(e.text), 'the pause', { from, timeout: 5000 });
  await p.untilRect('PausePanel', 5000);
  await other.close();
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
    assert.deepEqual(p.errors, []);
  } finally {
    server = await serve(undefined, { port: server.port });
  }
  await p.page.close();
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
