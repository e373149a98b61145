// The browser version's figures, measured on this machine (not a test: speed is measured here,
// not asserted), in headless Chromium at a phone's 2340x1080 canvas (780x360 CSS pixels at three
// device pixels to one), the CPU slowed N times as a slower phone would be:
//   NODE_PATH=build-web/npm/node_modules node web/tests/figures.js [--throttle N] [--seconds S]
//       [--loads K] [--matches M] [--no-replays]
//       [--only download,start,menu,play,still,pause,end,memory]
//       [--draw webgl]
// Reported: the download (raw, gzip, brotli), the first menu frame (navigation to the first
// frame of the menu, not of the title card) and the longest task after the first frame; on the
// menu, in play, on a screen at rest (the tutorial card), on the pause panel and on the end
// panel: frames a second, the main thread's busy share, the worst second's frames and the
// longest task; over M matches with their instant
// replays (autopilot, 1x): the wasm memory's peak and its size after each match. --draw webgl
// puts the frames on the canvas through WebGL instead of the 2D context (the page's ?draw=webgl).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { SITE, serve, launch, phonePage, sleep } = require('./harness');

function options() {
  const o = { throttle: 1, seconds: 10, loads: 5, matches: 5, draw: '', replays: true,
              only: ['download', 'start', 'menu', 'play', 'still', 'pause', 'end', 'memory'] };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    const v = a[i + 1];
    if (a[i] === '--throttle') o.throttle = Number(v), ++i;
    else if (a[i] === '--seconds') o.seconds = Number(v), ++i;
    else if (a[i] === '--loads') o.loads = Number(v), ++i;
    else if (a[i] === '--matches') o.matches = Number(v), ++i;
    else if (a[i] === '--only') o.only = v.split(','), ++i;
    else if (a[i] === '--draw') o.draw = v, ++i;
    else if (a[i] === '--no-replays') o.replays = false;
    else if (/^\d+$/.test(a[i])) o.seconds = Number(a[i]);  // the old form: seconds alone
    else throw new Error(`unknown argument ${a[i]}`);
  }
  if (!(o.throttle >= 1)) throw new Error('--throttle takes a factor of 1 or more');
  return o;
}

const MB = (n) => (n / 1e6).toFixed(2);

function download() {
  let raw = 0, gz = 0, br = 0;
  for (const f of ['noggin.wasm', 'noggin.js', 'page.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(SITE, f));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes).length;
    raw += bytes.length;
    gz += g;
    br += b;
    console.log(`  ${f}: ${MB(bytes.length)} MB, gzip ${MB(g)} MB, brotli ${MB(b)} MB`);
  }
  console.log(`download: ${MB(raw)} MB, gzip ${MB(gz)} MB, brotli ${MB(br)} MB`);
}

async function page(browser, throttle) {
  const p = await phonePage(browser);
  await p.cdp.send('Performance.enable');
  if (throttle > 1) await p.cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  return p;
}

async function metrics(p) {
  return Object.fromEntries((await p.cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
}

// The fewest frames drawn in any one second of `times` (ms), within [from, to].
function worstSecond(times, from, to) {
  let worst = Infinity;
  for (let i = 0, j = 0; i < times.length && times[i] + 1000 <= to; ++i) {
    if (times[i] < from) continue;
    while (j < times.length && times[j] <= times[i] + 1000) ++j;
    worst = Math.min(worst, j - i - 1);
  }
  return worst === Infinity ? NaN : worst;
}

// Frames a second, busy share, worst second and longest task over `seconds` on what `url` shows
// once `ready` holds and `settle` ms have passed.
async function steady(browser, o, what, url, ready, prepare) {
  const p = await page(browser, o.throttle);
  await p.page.goto(url);
  await p.until(ready, what, 60000 * o.throttle);
  if (prepare) await prepare(p);
  await sleep(3000);
  const m0 = await metrics(p);
  const t0 = await p.value('noggin.frameTimes = [], performance.now()');
  await sleep(o.seconds * 1000);
  const m1 = await metrics(p);
  const s = await p.value(`({t: performance.now(), times: noggin.frameTimes, w: noggin.width,
    h: noggin.height, tasks: noggin.longTasks.filter((e) => e[0] >= ${t0}).map((e) => e[1]),
    memory: HEAPU8.buffer.byteLength})`);
  const wall = (s.t - t0) / 1000;
  const fps = s.times.length / wall;
  const busy = 100 * (m1.TaskDuration - m0.TaskDuration) / wall;
  const longest = s.tasks.length ? Math.max(...s.tasks) : 0;
  console.log(`${what} at ${s.w}x${s.h}: ${fps.toFixed(1)} fps, main thread busy ${busy.toFixed(0)}%, ` +
              `worst second ${worstSecond(s.times, t0, s.t)} frames, longest task ` +
              `${longest ? longest.toFixed(0) + ' ms' : 'under 50 ms'}, wasm memory ${MB(s.memory)} MB`);
  await p.page.close();
  return { fps, busy, longest };
}

async function start(browser, o, url) {
  const firsts = [], afterFirst = [], atStart = [];
  for (let i = 0; i < o.loads; ++i) {
    const p = await page(browser, o.throttle);
    await p.page.goto(url);
    const first = await p.until('window.noggin && noggin.firstFrameMs', 'a first frame', 60000 * o.throttle);
    const menu = await p.until('noggin.firstMenuFrameMs', 'a first menu frame', 60000 * o.throttle);
    await sleep(3000);
    const tasks = await p.value('noggin.longTasks');
    firsts.push(menu);
    afterFirst.push(Math.max(0, ...tasks.filter((e) => e[0] >= first).map((e) => e[1])));
    atStart.push(Math.max(0, ...tasks.map((e) => e[1])));
    await p.page.close();
  }
  const med = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];
  console.log(`first menu frame: median ${med(firsts).toFixed(0)} ms (${firsts.map((t) => t.toFixed(0)).join(', ')}); ` +
              `longest task after the first frame: ${Math.max(...afterFirst).toFixed(0)} ms, ` +
              `at start-up ${Math.max(...atStart).toFixed(0)} ms (0: none over 50 ms)`);
}

// M autopiloted matches, each goal's instant replay asked for (R), the wasm memory sampled.
async function memory(browser, o, url) {
  const p = await page(browser, 1);
  await p.page.goto(`${url}&trace=1&scene=Game&autoplay&matches=${o.matches}&seed=7`);
  await p.until('window.noggin && noggin.frames > 0', 'a first frame', 60000);
  let peak = 0, seen = 0, replays = 0, goals = 0;
  const perMatch = [];
  // A match with a replay after each goal takes about two minutes and a half of real time.
  for (const end = Date.now() + o.matches * 300000; Date.now() < end;) {
    await sleep(500);
    const s = await p.value(`({m: HEAPU8.buffer.byteLength, n: nogginTrace.length,
      quit: noggin.quit})`);
    peak = Math.max(peak, s.m);
    const lines = (await p.trace(seen)).filter(Boolean);
    seen = s.n;
    for (const e of lines) {
      if (e.event === 'goal') {
        ++goals;
        // Not after a match's last goal (at the default limit of 5): with a replay shown there,
        // the autopilot never restarts from the end panel.
        if (o.replays && Math.max(e.player, e.bot) < 5) {
          await sleep(300);
          await p.page.keyboard.press('KeyR');
        }
      }
      if (e.event === 'replay') ++replays;
      if (e.event === 'finish') {
        perMatch.push(s.m);
        console.log(`  match ${perMatch.length} over: wasm memory ${MB(s.m)} MB, peak so far ${MB(peak)} MB`);
      }
    }
    if (s.quit) break;
  }
  console.log(`memory over ${o.matches} matches (${goals} goals, ${replays} replays shown): peak ` +
              `${MB(peak)} MB; after each match ${perMatch.map(MB).join(', ')} MB`);
  await p.page.close();
}

async function main() {
  const o = options();
  // Other work on the machine slows the page as much as the throttle does: say how busy it was.
  const load = () => os.loadavg()[0].toFixed(1);
  console.log(`CPU slowed ${o.throttle}x; machine load ${load()} on ${os.cpus().length} cores`);
  if (o.only.includes('download')) download();
  if (o.draw) console.log(`frames put on the canvas through ${o.draw}`);
  const server = await serve();
  const browser = await launch();
  const url = (query) => `${server.url}?${[o.draw && `draw=${o.draw}`, query].filter(Boolean).join('&')}`;
  try {
    if (o.only.includes('start')) await start(browser, o, url(''));
    if (o.only.includes('menu'))
      await steady(browser, o, 'menu', url(''), 'window.noggin && noggin.scene === "Menu"');
    if (o.only.includes('play'))
      await steady(browser, o, 'play', url('scene=Game&autoplay'), 'window.noggin && noggin.frames > 0');
    if (o.only.includes('still'))
      await steady(browser, o, 'still (the tutorial card)', url('scene=Game'),
                   'window.noggin && noggin.frames > 0');
    // The pause panel over a match in play (P pressed once the kick-off is over), and the end
    // panel after a whole match of a minute that nobody plays (--idle).
    // The pause panel over a match in play (P pressed once the kick-off is over), and the end
    // panel after a whole match of a minute that nobody plays (--idle); no trace is written,
    // which would cost the page time of its own.
    if (o.only.includes('pause'))
      await steady(browser, o, 'pause (the pause panel)', url('scene=Game&idle'),
                   'window.noggin && noggin.frames > 0', async (p) => {
                     await sleep(6000);
                     await p.page.keyboard.press('KeyP');
                     await p.untilRect('Resume', 20000);
                   });
    if (o.only.includes('end'))
      await steady(browser, o, 'end (the end panel)', url('scene=Game&idle'),
                   'window.noggin && noggin.frames > 0',
                   (p) => p.untilRect('EndRestart', 200000));
    if (o.only.includes('memory')) await memory(browser, o, url(''));
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`machine load at the end ${load()}`);
}

main().catch((e) => { console.error(e); process.exit(1); });
