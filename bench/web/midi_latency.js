// A MIDI note to its first sound in the browser, in the system's headless Chromium:
//   node bench/web/midi_latency.js [NOTES]     (after ./web.sh --build)
// The page is given a MIDI access of the benchmark's own; MIDI is turned on in the program's
// window (Alt-D, All); each note-on is sent at a moment of its own and the page's sound node is
// watched: the time until it is handed the buffer that holds the note, and until that buffer's
// first sounding frame (the buffer handed over plus the frame's place in it), as the native
// audio_latency measures the SDL backend. Mean and worst of NOTES notes (default 30).
'use strict';
const { openSite, status } = require('../../tests/web/browser.js');

const notes = Number(process.argv[2] || 30);

(async () => {
  const site = await openSite();
  try {
    await site.page.addInitScript(() => {
      const input = { id: 'bench-in', name: 'BENCH KEYS', type: 'input', state: 'connected', onmidimessage: null };
      const access = { inputs: new Map([[input.id, input]]), outputs: new Map(), onstatechange: null };
      navigator.requestMIDIAccess = () => Promise.resolve(access);
      const bench = window.orvaneBench = { sentAt: 0, armed: false, results: [],
        listening: () => input.onmidimessage !== null,
        send: (bytes) => {
          if (bytes[0] === 0x90) { bench.sentAt = performance.now(); bench.armed = true; }
          input.onmidimessage({ data: new Uint8Array(bytes) });
        } };
      // The sound node's buffers, watched after the page has filled each.
      const watch = (e) => {
        const out = e.outputBuffer.getChannelData(0);
        const first = out.findIndex((v) => v !== 0);
        if (!bench.armed || first < 0) return;
        bench.armed = false;
        const handed = performance.now() - bench.sentAt;
        bench.results.push({ handed, sounding: handed + first / e.outputBuffer.sampleRate * 1000 });
      };
      const Context = window.AudioContext || window.webkitAudioContext;
      const create = Context.prototype.createScriptProcessor;
      Context.prototype.createScriptProcessor = function (...args) {
        const node = create.apply(this, args);
        Object.defineProperty(node, 'onaudioprocess', {
          set(handler) { node.addEventListener('audioprocess', (e) => { handler(e); watch(e); }); },
        });
        return node;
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
    for (let i = 0; i < notes; i++) {
      // Silence first, then the note at a moment of its own.
      await site.page.waitForTimeout(400 + Math.random() * 50);
      await site.page.evaluate(() => window.orvaneBench.send([0x90, 60, 100]));
      await site.page.waitForFunction((n) => window.orvaneBench.results.length > n, i, { timeout: 5000 });
      await site.page.evaluate(() => window.orvaneBench.send([0x80, 60, 0]));
    }
    const results = await site.page.evaluate(() => window.orvaneBench.results);
    const mean = (k) => results.reduce((s, r) => s + r[k], 0) / results.length;
    const worst = (k) => Math.max(...results.map((r) => r[k]));
    console.log(JSON.stringify({
      notes: results.length,
      handedMeanMs: +mean('handed').toFixed(1), handedWorstMs: +worst('handed').toFixed(1),
      soundingMeanMs: +mean('sounding').toFixed(1), soundingWorstMs: +worst('sounding').toFixed(1),
      audioRateHz: (await status(site.page)).audioRateHz,
    }, null, 2));
  } finally {
    await site.close();
  }
})();
