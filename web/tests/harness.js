// What the browser tests share: a static server for the built site, Debian's chromium driven by
// puppeteer-core at a phone's landscape viewport, real touches through the DevTools protocol,
// and reading the page's state without counting as the user's gesture.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const SITE = process.env.NOGGIN_WEB_SITE || path.join(__dirname, '../../build-web/site');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.jsonl': 'application/x-ndjson',
  '.webmanifest': 'application/manifest+json',
};

// Serves `dir` on 127.0.0.1 at a free port (or the given one); `extra` holds more files by URL
// path (the returned server's `extra`, which tests may add to), `missing` paths answered 404.
// `lastModified`: as a plain static server does, a Last-Modified (the file's time) and no
// Cache-Control, so that the browser may keep its copies by its own reckoning. `slow`: URL
// paths sent in 20 parts over that many milliseconds, as a slow network would.
function serve(dir = SITE, { port = 0, extra = {}, missing = [], lastModified = false, slow = {} } = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let name = decodeURIComponent(url.pathname);
    if (missing.includes(name)) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    if (extra[name] !== undefined) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'text/plain' });
      res.end(extra[name]);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (lastModified) {
      const mtime = fs.statSync(file).mtime;
      headers['Last-Modified'] = mtime.toUTCString();
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (since && Math.floor(mtime.getTime() / 1000) <= Math.floor(since / 1000)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
    } else {
      headers['Cache-Control'] = 'no-cache';
    }
    if (slow[name]) {
      const bytes = fs.readFileSync(file);
      headers['Content-Length'] = bytes.length;
      res.writeHead(200, headers);
      const parts = 20, step = Math.ceil(bytes.length / parts);
      let i = 0;
      const next = () => {
        if (res.destroyed) return;
        if (i >= bytes.length) { res.end(); return; }
        res.write(bytes.subarray(i, i + step));
        i += step;
        setTimeout(next, slow[name] / parts);
      };
      next();
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    const p = server.address().port;
    resolve({
      port: p,
      url: `http://127.0.0.1:${p}/`,
      extra,
      close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
    });
  }));
}

function chromiumPath() {
  if (process.env.NOGGIN_CHROMIUM) return process.env.NOGGIN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error('no chromium on PATH (set NOGGIN_CHROMIUM)');
}

// A browser with a profile of its own, removed when it closes.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // A phone's rule for sound: only a real gesture of the user starts it.
    '--autoplay-policy=document-user-activation-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                           userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const PHONE = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true };

// A page at a phone's landscape viewport, with helpers that act as a player's fingers would.
async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Runtime.enable');
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const p = {
    page, cdp, errors,
    // Evaluates without a user gesture (page.evaluate would count as one and unlock sound).
    async value(expression) {
      const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true,
                                                     awaitPromise: true, userGesture: false });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text} ${r.exceptionDetails.exception?.description || ''}`);
      return r.result.value;
    },
    async until(expression, what, timeout = 30000) {
      const end = Date.now() + timeout;
      for (;;) {
        const v = await p.value(expression);
        if (v) return v;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what || expression}`);
        await sleep(50);
      }
    },
    // Trace lines parsed, from the n-th on.
    async trace(from = 0) {
      const lines = await p.value(`window.nogginTrace ? window.nogginTrace.slice(${from}) : []`);
      return lines.map((l) => JSON.parse(l));
    },
    // The first trace event from line `from` on that passes `test`.
    async untilEvent(test, what, { timeout = 30000, from = 0 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        const hit = (await p.trace(from)).find(test);
        if (hit) return hit;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(100);
      }
    },
    // Where a UI object is, in CSS pixels (see noggin_rect in web/main.cpp); null if it is not.
    async rect(name) {
      return JSON.parse(await p.value(`Module.ccall('noggin_rect', 'string', ['string'], [${JSON.stringify(name)}])`));
    },
    async untilRect(name, timeout = 30000) {
      return p.until(`window.noggin && noggin.frames > 0 && JSON.parse(Module.ccall('noggin_rect', 'string', ['string'], [${JSON.stringify(name)}]))`, name, timeout);
    },
    async position(name) {
      return JSON.parse(await p.value(`Module.ccall('noggin_position', 'string', ['string'], [${JSON.stringify(name)}])`));
    },
    async text(name) {
      return p.value(`Module.ccall('noggin_text', 'string', ['string'], [${JSON.stringify(name)}])`);
    },
    // Fingers: each {id, x, y} in CSS pixels.
    async touch(type, points) {
      await cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map((t) => ({ x: t.x, y: t.y, id: t.id, radiusX: 4, radiusY: 4, force: 1 })),
      });
    },
    async tap(x, y, id = 1) {
      await p.touch('touchStart', [{ id, x, y }]);
      await sleep(60);
      await p.touch('touchEnd', []);
    },
    // A control's rect once it has stopped moving (panels spring in): the same on two looks
    // 150 ms apart.
    async untilStill(name, timeout = 30000) {
      const end = Date.now() + timeout;
      let last = JSON.stringify(await p.untilRect(name, timeout));
      for (;;) {
        await sleep(150);
        const now = JSON.stringify(await p.untilRect(name, Math.max(1, end - Date.now())));
        if (now === last) return JSON.parse(now);
        if (Date.now() > end) throw new Error(`${name} still moving`);
        last = now;
      }
    },
    async tapObject(name) {
      const r = await p.untilRect(name);
      await p.tap(r.x + r.w / 2, r.y + r.h / 2);
      return r;
    },
  };
  return p;
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

module.exports = { SITE, serve, launch, phonePage, sleep, PHONE };
