// The browser build's goals, measured in the system's headless Chromium:
//   node bench/web/web_goals.js [SECONDS_OF_PLAY]     (after ./web.sh --build and a native build)
// the first picture after the page load, pictures a second while playing, the sound over the
// play (frames delivered against the sound clock, longest pause of the sound node), the
// WebAssembly's size plain and compressed, and the sound bytes of a scripted run in the
// WebAssembly replay tool against the native one (on the design's engine and on the standard).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { openSite, status, Site } = require('../../tests/web/browser.js');
const { Replay, Top } = require('../../tests/web/native.js');

const playSeconds = Number(process.argv[2] || 60);

function sizes() {
  const wasm = fs.readFileSync(path.join(Site, 'orvane.wasm'));
  const gzip = zlib.gzipSync(wasm, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(wasm).length;
  return { wasmBytes: wasm.length, gzipBytes: gzip, brotliBytes: brotli };
}

function soundBytesMatch(programArgs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-sound-'));
  try {
    fs.copyFileSync(path.join(Top, 'examples', 'demo.mod'), path.join(dir, 'DEMO.MOD'));
    fs.writeFileSync(path.join(dir, 'run.script'),
                     'move 300 150\nkey f4\nwait 2100\nkey esc\nwait 2\nkey f5\nwait 700\nkey esc\n');
    execFileSync(Replay, ['--wav', 'native.wav', 'run.script', '--', ...programArgs], { cwd: dir });
    execFileSync('node', [path.join(Top, 'build-web', 'node', 'orvane-replay.js'), '--wav', 'web.wav', 'run.script',
                          '--', ...programArgs], { cwd: dir });
    const native = fs.readFileSync(path.join(dir, 'native.wav'));
    const web = fs.readFileSync(path.join(dir, 'web.wav'));
    return { soundBytes: native.length, identical: native.equals(web) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

(async () => {
  const standard = soundBytesMatch(['DEMO.MOD', '--engine', 'standard']);
  const result = { ...sizes(), ...soundBytesMatch(['DEMO.MOD']), standardSoundBytes: standard.soundBytes,
                   standardIdentical: standard.identical };
  const site = await openSite();
  try {
    await site.page.goto(site.url);
    await site.page.waitForFunction(() => window.orvaneStatus.frames > 0);
    result.firstPictureMs = Math.round((await status(site.page)).firstPictureMs);
    await site.page.keyboard.press('F4');
    await site.page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0);
    await site.page.waitForTimeout(1000);
    const clock = () => site.page.evaluate(() => ({ ...window.orvaneStatus, at: performance.now() }));
    const start = await clock();
    await site.page.waitForTimeout(playSeconds * 1000);
    const end = await clock();
    const seconds = (end.at - start.at) / 1000;
    result.playSeconds = Math.round(seconds);
    result.picturesPerSecond = +((end.frames - start.frames) / seconds).toFixed(1);
    result.soundFramesPerSecond = Math.round((end.audioFrames - start.audioFrames) / seconds);
    result.audioRateHz = end.audioRateHz;
    result.audibleShare = +((end.audibleFrames - start.audibleFrames) / (end.audioFrames - start.audioFrames)).toFixed(3);
    result.longestSoundNodePauseMs = Math.round(end.audioGapMs);
    result.soundNodeBufferMs = Math.round(2048 / end.audioRateHz * 1000);
  } finally {
    await site.close();
  }
  console.log(JSON.stringify(result, null, 2));
})();
