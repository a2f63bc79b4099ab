// A MIDI note to its first sound in the browser, in the system's headless Chromium:
//   node bench/web/midi_latency.js [NOTES]     (after ./web.sh --build)
// The page is given a MIDI access of the benchmark's own; MIDI is turned on in the program's
// window (Alt-D, All); each note-on is sent after a stretch of silence, and the page times it
// on the audio clock, from the note-on to its first sounding frame (orvaneStatus.keyToSoundMs,
// as the browser tests time a key). Mean, median and worst of NOTES notes (default 20).
'use strict';
const { openSite, status } = require('../../tests/web/browser.js');

const notes = Number(process.argv[2] || 20);

(async () => {
  const site = await openSite();
  try {
    await site.page.addInitScript(() => {
      const input = { id: 'bench-in', name: 'BENCH KEYS', type: 'input', state: 'connected', onmidimessage: null };
      const access = { inputs: new Map([[input.id, input]]), outputs: new Map(), onstatechange: null };
      navigator.requestMIDIAccess = () => Promise.resolve(access);
      window.orvaneBench = {
        listening: () => input.onmidimessage !== null,
        send: (bytes) => input.onmidimessage({ data: new Uint8Array(bytes) }),
      };
    });
    // BENCH_ENGINE=standard: through the standard engine (the page's ?engine=standard).
    await site.page.goto(site.url + (process.env.BENCH_ENGINE ? `?engine=${process.env.BENCH_ENGINE}` : ''));
    await site.page.waitForFunction(() => window.orvaneStatus.frames > 0 && window.orvaneStatus.inputWaits > 2);
    await site.page.mouse.move(500, 350);
    await site.page.keyboard.press('Alt+KeyD');
    await site.page.waitForTimeout(200);
    await site.page.keyboard.press('a');
    await site.page.waitForTimeout(200);
    await site.page.keyboard.press('x');
    await site.page.waitForFunction(() => window.orvaneBench.listening());
    const results = [];
    for (let i = 0; i < notes; i++) {
      // A quarter of a second of silence at least (what the page waits for before it times a
      // sound), then the note at a moment of its own.
      await site.page.waitForTimeout(600 + Math.random() * 50);
      await site.page.evaluate(() => { window.orvaneStatus.keyToSoundMs = -1; window.orvaneBench.send([0x90, 60, 100]); });
      await site.page.waitForFunction(() => window.orvaneStatus.keyToSoundMs >= 0, null, { timeout: 5000 });
      results.push((await status(site.page)).keyToSoundMs);
      await site.page.evaluate(() => window.orvaneBench.send([0x80, 60, 0]));
    }
    const sorted = [...results].sort((a, b) => a - b);
    console.log(JSON.stringify({
      notes: results.length,
      meanMs: +(results.reduce((s, r) => s + r, 0) / results.length).toFixed(1),
      medianMs: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
      bestMs: +sorted[0].toFixed(1),
      worstMs: +sorted[sorted.length - 1].toFixed(1),
      audioPath: (await status(site.page)).audioPath,
    }, null, 2));
  } finally {
    await site.close();
  }
})();
