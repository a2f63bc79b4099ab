// The browser build's goals, measured in the system's headless Chromium:
//   node bench/web/web_goals.js [SECONDS_OF_PLAY]     (after ./web.sh --build and a native build)
// The first visit's size (each file plain, with gzip and with brotli, and what a new browser
// profile fetched over the wire), the first picture after the page load, a key's time to its
// first sound on the audio clock (the standard engine and the design's), the sound while the
// page is busy 100 ms in every 500, pictures drawn while idle and while playing, the sound over
// the play, and the sound bytes of a scripted run in the WebAssembly replay tool against the
// native one (on the design's engine and on the standard).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openSite, status, movePointer, Site } = require('../../tests/web/browser.js');
const { Replay, Top } = require('../../tests/web/native.js');

const playSeconds = Number(process.argv[2] || 60);
// What the first visit fetches: the page, its scripts, the program, the demo song, the
// manifest and the icon the page names.
const FirstVisit = ['index.html', 'orvane_page.js', 'orvane_worklet.js', 'orvane_service_worker.js', 'orvane.js',
                    'orvane.wasm', 'demo.delta', 'manifest.webmanifest', 'icon.svg'];

function sizes() {
  const files = {};
  let plain = 0, gzip = 0, brotli = 0;
  for (const name of FirstVisit) {
    const size = (suffix) => fs.statSync(path.join(Site, name + suffix)).size;
    files[name] = [size(''), size('.gz'), size('.br')];
    plain += size('');
    gzip += size('.gz');
    brotli += size('.br');
  }
  return { files, firstVisitBytes: { plain, gzip, brotli } };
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

const spread = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: +sorted[0].toFixed(1), median: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
           max: +sorted[sorted.length - 1].toFixed(1) };
};

// F4 to the first sound, times over, stopping in between.
async function keyToSound(page, times) {
  const found = [];
  for (let i = 0; i < times; i++) {
    await page.evaluate(() => { window.orvaneStatus.keyToSoundMs = -1; });
    await page.keyboard.press('F4');
    await page.waitForFunction(() => window.orvaneStatus.keyToSoundMs >= 0);
    found.push((await status(page)).keyToSoundMs);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(800);
  }
  return spread(found);
}

(async () => {
  const standard = soundBytesMatch(['DEMO.MOD', '--engine', 'standard']);
  const result = { ...sizes(), ...soundBytesMatch(['DEMO.MOD']), standardSoundBytes: standard.soundBytes,
                   standardIdentical: standard.identical };
  const site = await openSite();
  try {
    const page = site.page;
    let wire = 0;
    site.context.on('requestfinished', async (request) => {
      const s = await request.sizes();
      wire += s.responseBodySize + s.responseHeadersSize;
    });
    await page.goto(site.url + '?engine=standard');
    await page.waitForFunction(() => window.orvaneStatus.frames > 0);
    result.firstPictureMs = Math.round((await status(page)).firstPictureMs);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0 && window.orvaneStatus.inputWaits > 2);
    await page.waitForTimeout(1000);
    result.firstVisitOverTheWireBytes = wire;
    await movePointer(page, 300, 150);
    result.keyToSoundMsStandard = await keyToSound(page, 7);

    await page.goto(site.url);
    await page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0 && window.orvaneStatus.inputWaits > 2);
    await movePointer(page, 300, 150);
    result.keyToSoundMsDesign = await keyToSound(page, 7);
    const idle = await status(page);
    await page.waitForTimeout(5000);
    const idleEnd = await status(page);
    result.drawnWhileIdle5s = idleEnd.drawn - idle.drawn;
    result.picturesWhileIdle5s = idleEnd.frames - idle.frames;

    await page.keyboard.press('F4');
    await page.waitForTimeout(1000);
    const clock = () => page.evaluate(() => ({ ...window.orvaneStatus, at: performance.now() }));
    // The page's thread busy for 100 ms in every 500, for the first 10 s.
    await page.evaluate(() => {
      window.busy = setInterval(() => {
        const until = performance.now() + 100;
        while (performance.now() < until);
      }, 500);
    });
    const busyStart = await clock();
    await page.waitForTimeout(10000);
    await page.evaluate(() => clearInterval(window.busy));
    const busyEnd = await clock();
    result.busyPageGapFrames = busyEnd.audioGapFrames - busyStart.audioGapFrames;
    const start = await clock();
    await page.waitForTimeout(playSeconds * 1000);
    const end = await clock();
    const seconds = (end.at - start.at) / 1000;
    result.playSeconds = Math.round(seconds);
    result.picturesPerSecond = +((end.frames - start.frames) / seconds).toFixed(1);
    result.drawnPerSecond = +((end.drawn - start.drawn) / seconds).toFixed(1);
    result.soundFramesPerSecond = Math.round((end.audioFrames - start.audioFrames) / seconds);
    result.audioRateHz = end.audioRateHz;
    result.audioPath = end.audioPath;
    result.audibleShare = +((end.audibleFrames - start.audibleFrames) / (end.audioFrames - start.audioFrames)).toFixed(3);
    result.gapFramesWhilePlaying = end.audioGapFrames - start.audioGapFrames;
  } finally {
    await site.close();
  }
  console.log(JSON.stringify(result, null, 2));
})();
