// The browser version's figures, measured on this machine (not a test: speed is measured here,
// not asserted):
//   NODE_PATH=build-web/npm/node_modules node web/tests/figures.js [seconds]
// download size (raw and gzip; the fonts are inside the .wasm), navigation to the first drawn menu frame, and during play at a
// 2340x1080 canvas (780x360 CSS pixels at three device pixels to one): drawn frames a second and
// the main thread's busy share.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { SITE, serve, launch, phonePage, sleep } = require('./harness');

async function main() {
  const seconds = Number(process.argv[2] || 10);
  let raw = 0, gz = 0;
  for (const f of ['noggin.wasm', 'noggin.js']) {
    const bytes = fs.readFileSync(path.join(SITE, f));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += g;
    console.log(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(g / 1e6).toFixed(2)} MB`);
  }
  console.log(`download: ${(raw / 1e6).toFixed(2)} MB, gzip ${(gz / 1e6).toFixed(2)} MB`);

  const server = await serve();
  const browser = await launch();
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const p = await phonePage(browser);
      await p.page.goto(server.url);
      firsts.push(await p.until('window.noggin && noggin.firstFrameMs', 'a first frame'));
      await p.page.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`navigation to the first menu frame: median ${firsts[2].toFixed(0)} ms ` +
                `(${firsts.map((t) => t.toFixed(0)).join(', ')})`);

    for (const [what, query] of [['menu', ''], ['play', '?scene=Game&autoplay']]) {
      const p = await phonePage(browser);
      await p.cdp.send('Performance.enable');
      await p.page.goto(server.url + query);
      await p.until('window.noggin && noggin.frames > 0', 'a first frame');
      await sleep(3000);
      const metrics = async () => Object.fromEntries(
        (await p.cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const state = () => p.value('({f: noggin.frames, d: noggin.drawMs, p: noggin.putMs, ' +
                                  'w: noggin.width, h: noggin.height, t: performance.now()})');
      const m0 = await metrics(), s0 = await state();
      await sleep(seconds * 1000);
      const m1 = await metrics(), s1 = await state();
      const wall = (s1.t - s0.t) / 1000, frames = s1.f - s0.f;
      console.log(`${what} at ${s1.w}x${s1.h}: ${(frames / wall).toFixed(1)} frames a second, ` +
                  `main thread busy ${(100 * (m1.TaskDuration - m0.TaskDuration) / wall).toFixed(0)}% ` +
                  `(script ${(100 * (m1.ScriptDuration - m0.ScriptDuration) / wall).toFixed(0)}%); ` +
                  `a frame: drawing ${((s1.d - s0.d) / frames).toFixed(2)} ms, ` +
                  `putting on the canvas ${((s1.p - s0.p) / frames).toFixed(2)} ms`);
      await p.page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
