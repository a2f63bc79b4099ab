// The native program on the same song and keys: orvane-replay's pictures.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { readIndexedPng } = require('./indexed_png.js');

const Top = path.resolve(__dirname, '..', '..');
const Replay = process.env.ORVANE_REPLAY || path.join(Top, 'build-test', 'tools', 'orvane-replay');

// Runs the script lines on a copy of the demo song in a new folder (with the extra files
// given, name -> bytes); the indices of each "shot NAME" by name, and in .files the bytes of
// the files named in keep that the run left.
function nativeShots(lines, files = {}, keep = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-native-'));
  try {
    fs.copyFileSync(path.join(Top, 'examples', 'demo.mod'), path.join(dir, 'DEMO.MOD'));
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    fs.writeFileSync(path.join(dir, 'run.script'), lines.join('\n') + '\n');
    execFileSync(Replay, ['run.script', '--', 'DEMO.MOD'], { cwd: dir, stdio: 'pipe' });
    const shots = {};
    for (const line of lines) {
      const [command, name] = line.split(' ');
      if (command === 'shot') shots[name] = readIndexedPng(fs.readFileSync(path.join(dir, name))).indices;
    }
    shots.files = Object.fromEntries(keep.map((name) => [name, fs.readFileSync(path.join(dir, name))]));
    return shots;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { nativeShots, Replay, Top };
