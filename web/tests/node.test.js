// The browser build under node: the command line's paths are the machine's files, relative,
// absolute or under /host, so that nothing a run writes is left in the build's memory.
//   node --test web/tests/node.test.js   (after ./dev web --build-only)
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const SITE = process.env.NOGGIN_WEB_SITE || path.join(__dirname, '../../build-web/site');

const run = (args, cwd) => execFileSync(process.execPath,
  ['--no-experimental-fetch', path.join(SITE, 'noggin.js'), '--headless', '--scene', 'Game',
   '--frames', '30', ...args], { cwd, stdio: ['ignore', 'pipe', 'pipe'] }).toString();

test('traces and settings land where the command line says', () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-node-'));
  const elsewhere = fs.mkdtempSync(path.join(os.tmpdir(), 'noggin-node-abs-'));
  try {
    run(['--settings', 'rel.ini', '--set', 'BotLevel=2', '--trace', 'rel.jsonl'], tmp);
    run(['--settings', path.join(elsewhere, 'abs.ini'), '--set', 'BotLevel=2',
         '--trace', path.join(elsewhere, 'abs.jsonl')], tmp);
    run(['--settings', '/host' + path.join(elsewhere, 'host.ini'), '--set', 'BotLevel=2',
         '--trace', '/host' + path.join(elsewhere, 'host.jsonl')], tmp);
    for (const f of [path.join(tmp, 'rel.ini'), path.join(tmp, 'rel.jsonl'),
                     path.join(elsewhere, 'abs.ini'), path.join(elsewhere, 'abs.jsonl'),
                     path.join(elsewhere, 'host.ini'),
                     path.join(elsewhere, 'host.jsonl')]) {
      assert.ok(fs.existsSync(f), `${f} is on the machine`);
      assert.ok(fs.statSync(f).size > 0, `${f} has something in it`);
    }
    // The same run, wherever its files were: the same trace.
    const strip = (t) => t.split('\n').filter((l) => !l.includes('"event":"start"'));
    assert.deepEqual(strip(fs.readFileSync(path.join(elsewhere, 'abs.jsonl'), 'utf8')),
                     strip(fs.readFileSync(path.join(tmp, 'rel.jsonl'), 'utf8')));
    assert.match(fs.readFileSync(path.join(elsewhere, 'abs.ini'), 'utf8'), /BotLevel=2/);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
    fs.rmSync(elsewhere, { recursive: true, force: true });
  }
});
