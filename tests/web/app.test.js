// The page as an app: its sound on the audio thread, nothing lost to the browser, the keys the
// browser and the desktop take, any screen, offline, installable, compressed.
'use strict';
const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { nativeShots, Top } = require('./native.js');
const { openSite, openedSite, status, picture, settleOn, movePointer } = require('./browser.js');

const Demo = fs.readFileSync(path.join(Top, 'examples', 'demo.mod'));

// Runs body on a site opened and waiting for input; closes it whatever happens.
async function onSite(options, body) {
  const site = await openedSite(options);
  try {
    await body(site);
  } finally {
    await site.close();
  }
}

// A key as the browser's input layer gives it (through the DevTools protocol): modifiers
// 1 Alt, 2 Ctrl, 8 Shift.
async function cdpKey(page, { key, code, modifiers = 0, keyCode = 0 }) {
  const cdp = await page.context().newCDPSession(page);
  const text = key.length === 1 ? key : '';
  await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, modifiers, text,
                                             windowsVirtualKeyCode: keyCode });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers, windowsVirtualKeyCode: keyCode });
  await cdp.detach();
}

// The site whose orvane.wasm comes only after held ms: the page as it is while loading.
async function slowSite(heldMs) {
  const site = await openSite();
  await site.page.route('**/orvane.wasm', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, heldMs));
    await route.continue();
  });
  return site;
}

describe('sound in the audio worklet', () => {
  // F4 to the first sound of the song on the audio clock, the context already running.
  async function keyToSound(page) {
    await page.evaluate(() => { window.orvaneStatus.keyToSoundMs = -1; });
    await page.keyboard.press('F4');
    await page.waitForFunction(() => window.orvaneStatus.keyToSoundMs >= 0);
    return (await status(page)).keyToSoundMs;
  }

  test('a key sounds within 30 ms on the audio clock', async () => {
    const site = await openSite();
    try {
      const page = site.page;
      // The standard engine sounds from the first sample it plays; the design's Sound Blaster
      // holds its first transfer for a timer period (below).
      await page.goto(site.url + '?engine=standard');
      await page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0 && window.orvaneStatus.inputWaits > 2);
      assert.equal((await status(page)).audioPath, 'worklet');
      await movePointer(page, 300, 150);
      const times = [];
      for (let i = 0; i < 5; i++) {
        times.push(await keyToSound(page));
        await page.keyboard.press('Escape');
        await page.waitForTimeout(800);
      }
      // The first start may find the WebAssembly not yet compiled to its fastest (the browser
      // does that as it runs): the median is the key's time, and none is far from it.
      const sorted = [...times].sort((a, b) => a - b);
      assert.ok(sorted[2] <= 30, `F4 to its first sound: ${times.join(', ')} ms`);
      assert.ok(sorted[4] <= 60, `F4 to its first sound: ${times.join(', ')} ms`);
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });

  test('the song plays on without a gap while the page is busy 100 ms in every 500', async () => {
    await onSite({}, async (site) => {
      const page = site.page;
      await page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0);
      assert.equal((await status(page)).audioPath, 'worklet');
      await movePointer(page, 300, 150);
      // The design's engine: its Sound Blaster holds its first transfer until the timer's next
      // period (up to about 40 ms after the start, as on the desktop).
      const ms = await keyToSound(page);
      assert.ok(ms <= 75, `F4 to its first sound: ${ms} ms`);
      await page.evaluate(() => {
        window.busy = setInterval(() => {
          const until = performance.now() + 100;
          while (performance.now() < until);
        }, 500);
      });
      const before = await status(page);
      await page.waitForTimeout(4000);
      await page.evaluate(() => clearInterval(window.busy));
      const after = await status(page);
      assert.equal(after.audioGapFrames, before.audioGapFrames, 'silence played for want of samples');
      assert.ok(after.audibleFrames - before.audibleFrames > 3 * after.audioRateHz, 'the song sounded');
      await page.keyboard.press('Escape');
      assert.deepEqual(site.errors, []);
    });
  });

  test('the page says that sound starts with the first key, until it does', async () => {
    const site = await openSite({ soundBeforeKey: false });
    try {
      const page = site.page;
      await page.goto(site.url);
      await page.waitForFunction(() => window.orvaneStatus.frames > 0);
      await page.waitForTimeout(300);
      assert.equal(await page.locator('#line').textContent(), 'Sound starts with the first key or click.');
      assert.equal((await status(page)).audioRateHz, 0);
      await page.keyboard.press('F1');
      await page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0);
      assert.equal(await page.locator('#line').textContent(), '');
    } finally {
      await site.close();
    }
  });

  test('without audio worklets the older node plays, and the page says so in one line', async () => {
    const site = await openSite();
    try {
      await site.page.addInitScript(() => { delete window.AudioWorkletNode; });
      await site.page.goto(site.url);
      await site.page.waitForFunction(() => window.orvaneStatus.audioRateHz > 0);
      assert.equal((await status(site.page)).audioPath, 'scriptprocessor');
      assert.match(await site.page.locator('#line').textContent(), /older ScriptProcessor/);
      await site.page.keyboard.press('F4');
      await site.page.waitForTimeout(1000);
      assert.ok((await status(site.page)).audibleFrames > 1000);
    } finally {
      await site.close();
    }
  });
});

describe('nothing lost', () => {
  test('closing the page asks first while the song is unsaved, and the title names the song', async () => {
    await onSite({}, async (site) => {
      const page = site.page;
      assert.equal(await page.title(), 'ORVANE - FIRST RUN - ORVANE');
      const asked = [];
      page.on('dialog', async (dialog) => {
        asked.push(dialog.type());
        await dialog.dismiss();
      });
      // Unchanged: the page goes without a word.
      await page.evaluate(() => { location.hash = 'x'; });
      await movePointer(page, 300, 150);
      await page.keyboard.press('Control+KeyQ');
      await page.waitForFunction(() => document.title.startsWith('* '));
      assert.equal(await page.title(), '* ORVANE - FIRST RUN - ORVANE');
      await page.close({ runBeforeUnload: true });
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(asked, ['beforeunload']);
      assert.equal(page.isClosed(), false);
      // Undone, the song is as saved: no question.
      await page.keyboard.press('Control+KeyZ');
      await page.waitForFunction(() => !document.title.startsWith('* '));
      await page.close({ runBeforeUnload: true });
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(asked, ['beforeunload']);
      assert.equal(page.isClosed(), true);
    });
  });

  test('a module picked while the page loads is loaded once the program runs', async () => {
    const third = Buffer.from(Demo);
    third.write('THIRD SONG\0\0\0\0\0\0\0\0\0\0', 0, 'latin1');
    const native = nativeShots(['move 300 150', 'drop THIRD.MOD', 'wait 3', 'shot picked.png'], { 'THIRD.MOD': third });
    const site = await slowSite(1500);
    try {
      await site.page.goto(site.url);
      // Loading: the page says so, and shows no picture yet.
      assert.equal(await site.page.locator('#loading').isVisible(), true);
      assert.equal(await site.page.locator('#screen').isVisible(), false);
      await site.page.setInputFiles('#pick', { name: 'THIRD.MOD', mimeType: 'application/octet-stream', buffer: third });
      assert.equal((await status(site.page)).frames, 0, 'picked before the program ran');
      await site.page.waitForFunction(() => window.orvaneStatus.frames > 0);
      assert.equal(await site.page.locator('#loading').isVisible(), false);
      await movePointer(site.page, 300, 150);
      assert.equal(await settleOn(site.page, native['picked.png']), 0);
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });
});

describe('the keys the browser and the desktop take', () => {
  test('Ctrl-Shift-F4 is Alt-F4 (the bank), as natively', async () => {
    const native = nativeShots(['move 300 150', 'key alt-f4', 'wait 3', 'shot bank.png']);
    await onSite({}, async (site) => {
      await movePointer(site.page, 300, 150);
      await site.page.keyboard.press('Control+Shift+F4');
      assert.equal(await settleOn(site.page, native['bank.png']), 0);
    });
  });

  test('AltGr gives its sign, not a Ctrl key; a letter the font lacks is refused with a note', async () => {
    const native = nativeShots(['move 300 150', 'shot before.png', 'type #', 'wait 2', 'shot sharp.png']);
    await onSite({}, async (site) => {
      const page = site.page;
      await movePointer(page, 300, 150);
      assert.equal(await settleOn(page, native['before.png']), 0);
      // AltGr+Q on a German layout, as Windows reports it (Ctrl and Alt): "@", which is no
      // command; as Ctrl-Q it would move the pattern's notes up.
      await cdpKey(page, { key: '@', code: 'KeyQ', modifiers: 3, keyCode: 81 });
      await page.waitForTimeout(300);
      assert.equal(await settleOn(page, native['before.png']), 0);
      // AltGr+3 on a French layout: "#" sharpens the note.
      await cdpKey(page, { key: '#', code: 'Digit3', modifiers: 3, keyCode: 51 });
      assert.equal(await settleOn(page, native['sharp.png']), 0);
      await cdpKey(page, { key: 'ü', code: 'BracketLeft', keyCode: 186 });
      assert.match(await page.locator('#line').textContent(), /"ü" cannot be typed/);
      assert.equal(await settleOn(page, native['sharp.png']), 0);
    });
  });

  test('in full screen every key is the program\'s: the keyboard is locked, Esc stops the song', async () => {
    const native = nativeShots(['move 300 150', 'shot main.png']);
    await onSite({}, async (site) => {
      const page = site.page;
      await movePointer(page, 300, 150);
      await page.evaluate(() => {
        window.lockedKeys = null;
        navigator.keyboard.lock = (keys) => { window.lockedKeys = keys || 'all'; return Promise.resolve(); };
      });
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => !!document.fullscreenElement && window.orvaneStatus.keysLocked);
      assert.equal(await page.evaluate(() => window.lockedKeys), 'all');
      await page.keyboard.press('F4');
      await page.waitForTimeout(500);
      await page.keyboard.press('Escape');
      // The play screen's window is gone: what it covered is the main screen's again.
      const window = new Uint8Array(64000);
      for (let y = 10; y < 74; y++) window.fill(1, y * 320 + 120, y * 320 + 312);
      assert.equal(await settleOn(page, native['main.png'], window), 0);
      assert.equal(await page.evaluate(() => !!document.fullscreenElement), true);
    });
  });

  test('the help has a page of the browser\'s keys after the others', async () => {
    const native = nativeShots(['move 300 150', 'key f1', 'wait 2', 'shot first.png',
                                ...Array(20).fill(['key n', 'wait 2']).flat(), 'shot ring.png']);
    await onSite({}, async (site) => {
      const page = site.page;
      await movePointer(page, 300, 150);
      await page.keyboard.press('F1');
      assert.equal(await settleOn(page, native['first.png']), 0);
      for (let i = 0; i < 20; i++) {
        await page.keyboard.press('KeyN');
        await page.waitForTimeout(60);
      }
      // Natively 20 pages lead back to the first; here one page more comes first.
      assert.ok((await settleOn(page, native['ring.png'], null, 500)) > 100, 'a page of its own');
      await page.keyboard.press('KeyN');
      assert.equal(await settleOn(page, native['ring.png']), 0);
    });
  });
});

describe('screens', () => {
  test('the picture is a whole number of device pixels at any pixel ratio', async () => {
    // At 1.25 a whole factor of CSS pixels (3) would give picture pixels of 3 and 4 device pixels.
    for (const ratio of [1.25, 1.5, 2, 1]) {
      await onSite({ device: { deviceScaleFactor: ratio, viewport: { width: 1000, height: 700 } } }, async (site) => {
        const box = await site.page.locator('#screen').boundingBox();
        const bar = await site.page.evaluate(() => document.getElementById('bar').offsetHeight + 8);
        const factor = Math.round(box.width * ratio / 320);
        assert.ok(Math.abs(box.width * ratio - 320 * factor) < 0.01, `${ratio}: ${box.width * ratio} device pixels`);
        assert.ok(Math.abs(box.height * ratio - 200 * factor) < 0.01, `${ratio}: ${box.height * ratio} device pixels`);
        // The largest that fits.
        assert.ok(320 * (factor + 1) > 1000 * ratio || 200 * (factor + 1) > (700 - bar) * ratio, `${ratio}: ${factor}`);
      });
    }
  });

  test('a phone lays the page out at its own width and plays by touch', async () => {
    const native = nativeShots(['click 110 192', 'wait 20', 'key esc', 'wait 2', 'shot back.png']);
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await onSite({ device: phone }, async (site) => {
      const page = site.page;
      assert.equal(await page.evaluate(() => window.innerWidth), 390);
      const box = await page.locator('#screen').boundingBox();
      assert.ok(box.width <= 390 && box.width * 3 % 320 === 0, `${box.width} px wide`);
      // A tap on PLAY F4 opens the play screen; the touch bar's STOP is Esc.
      const before = await picture(page);
      await page.touchscreen.tap(box.x + 110.5 * box.width / 320, box.y + 192.5 * box.height / 200);
      await page.waitForTimeout(800);
      assert.ok((await settleOn(page, before, null, 300)) > 1000, 'the play screen is shown');
      assert.ok((await status(page)).audibleFrames > 0, 'the song sounds');
      assert.equal(await page.locator('#touch').isVisible(), true);
      await page.locator('#touch button', { hasText: 'STOP' }).tap();
      // Back on the main screen: its buttons and instrument panel as natively (the tap on the
      // bar below the picture took the pointer away from PLAY F4).
      const panels = new Uint8Array(64000);
      for (let y = 0; y < 200; y++) {
        for (let x = 0; x < 320; x++) {
          const pointer = x >= 108 && x < 124 && y >= 190;
          panels[y * 320 + x] = (y < 40 || y >= 185) && !pointer ? 1 : 0;
        }
      }
      assert.equal(await settleOn(page, native['back.png'], panels), 0);
      assert.deepEqual(site.errors, []);
    });
  });

  test('the piano plays and enters notes by touch', async () => {
    // Natively: the piano keys on, then C of the base octave (Z) and, held and let go, its E (C).
    const native = nativeShots(['key alt-k', 'wait 2', 'key z', 'wait 2', 'key c', 'wait 2', 'shot piano.png']);
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await onSite({ device: phone }, async (site) => {
      const page = site.page;
      await page.locator('#piano-toggle').tap();
      assert.equal(await page.locator('#piano').isVisible(), true);
      // A finger on each key for a moment, as a pointer that goes down and comes up.
      for (const code of ['KeyZ', 'KeyC']) {
        const key = page.locator(`#piano [data-code="${code}"]`);
        await key.dispatchEvent('pointerdown', { pointerType: 'touch', isPrimary: true });
        await page.waitForTimeout(400);
        await key.dispatchEvent('pointerup', { pointerType: 'touch', isPrimary: true });
        await page.waitForTimeout(100);
      }
      // The pattern view and the title line (its note of the piano keys) as natively.
      const view = new Uint8Array(64000);
      for (let y = 0; y < 200; y++) for (let x = 0; x < 320; x++) view[y * 320 + x] = y >= 88 && y < 147 ? 1 : 0;
      assert.equal(await settleOn(page, native['piano.png'], view), 0);
      assert.ok((await status(page)).audibleFrames > 0, 'the notes sound');
      assert.deepEqual(site.errors, []);
    });
  });

  test('an idle page draws no pictures; a playing one draws at the full rate', async () => {
    await onSite({}, async (site) => {
      const page = site.page;
      await movePointer(page, 300, 150);
      await page.waitForTimeout(500);
      const idle = await status(page);
      await page.waitForTimeout(2000);
      const later = await status(page);
      assert.equal(later.drawn - idle.drawn, 0, 'pictures drawn while idle');
      // Nor does the program wake for each picture: only for its idle round, four times a second.
      assert.ok(later.frames - idle.frames <= 12, `${later.frames - idle.frames} pictures in 2 s`);
      await page.keyboard.press('F4');
      await page.waitForTimeout(500);
      const playing = await status(page);
      const started = performance.now();
      await page.waitForTimeout(2000);
      const played = await status(page);
      const seconds = (performance.now() - started) / 1000;
      // Every picture is shown (the play screen follows the song), each one that changed drawn.
      const shown = (played.frames - playing.frames) / seconds;
      assert.ok(shown > 60, `${shown} pictures a second`);
      assert.ok(played.drawn - playing.drawn > 20 * seconds, `${(played.drawn - playing.drawn) / seconds} drawn a second`);
      await page.keyboard.press('Escape');
    });
  });

  test('a bad ?engine= says on the page why the program did not start', async () => {
    const site = await openSite();
    try {
      await site.page.goto(site.url + '?engine=nosuch');
      await site.page.waitForFunction(() => window.orvaneStatus.ended >= 0);
      const text = await site.page.locator('#line').textContent();
      assert.match(text, /could not start/);
      assert.match(text, /nosuch/);
      assert.equal(await site.page.locator('#loading').isVisible(), false);
    } finally {
      await site.close();
    }
  });
});

describe('offline and installable', () => {
  test('once visited, the site starts with no network, the demo song not fetched again', async () => {
    const site = await openSite();
    try {
      const page = site.page;
      const fetched = [];
      page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
      await page.goto(site.url);
      await page.waitForFunction(() => window.orvaneStatus.frames > 0);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForTimeout(6000);  // the folder goes to the browser's storage every 5 s
      assert.ok(fetched.includes('/demo.delta'));
      const kept = Buffer.from(await page.evaluate(() => window.orvaneTest.readFile('DEMO.MOD')));
      assert.ok(kept.equals(Demo), 'the demo song in the folder is the example, byte for byte');
      fetched.length = 0;
      // No network, and no server either.
      await site.context.setOffline(true);
      site.server.closeAllConnections();
      await new Promise((resolve) => site.server.close(resolve));
      await page.reload();
      await page.waitForFunction(() => window.orvaneStatus.frames > 0 && window.orvaneStatus.inputWaits > 2);
      const native = nativeShots(['shot first.png']);
      assert.equal(await settleOn(page, native['first.png']), 0);
      assert.ok(!fetched.includes('/demo.delta'), 'the demo song comes from the folder');
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });

  test('the manifest names the app, its start and its icons', async () => {
    const site = await openSite();
    try {
      const page = site.page;
      await page.goto(site.url);
      const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
      const manifest = await (await page.request.get(manifestUrl)).json();
      assert.equal(manifest.name, 'ORVANE');
      assert.equal(manifest.display, 'standalone');
      assert.equal(new URL(manifest.start_url, manifestUrl).href, site.url);
      const sizes = [];
      for (const icon of manifest.icons) {
        const answer = await page.request.get(new URL(icon.src, manifestUrl).href);
        assert.equal(answer.status(), 200, icon.src);
        const bytes = await answer.body();
        if (icon.type === 'image/png') {
          assert.equal(bytes.readUInt32BE(16), Number(icon.sizes.split('x')[0]), icon.src);
          sizes.push(icon.sizes);
        }
      }
      assert.deepEqual(sizes, ['192x192', '512x512']);
      assert.equal(await page.evaluate(() => !!document.querySelector('meta[name=viewport]')), true);
    } finally {
      await site.close();
    }
  });

  test('each file is sent compressed to a browser that takes it, and whole to one that does not', async () => {
    const site = await openSite();
    try {
      for (const name of ['orvane.wasm', 'orvane.js', 'demo.delta', 'index.html']) {
        const plain = fs.readFileSync(path.join(require('./browser.js').Site, name));
        for (const coding of ['br', 'gzip', 'identity']) {
          const answer = await fetch(site.url + name, { headers: { 'Accept-Encoding': coding } });
          const body = Buffer.from(await answer.arrayBuffer());  // fetch undoes the coding
          assert.equal(answer.headers.get('content-encoding') || 'identity', coding, `${name} ${coding}`);
          assert.ok(body.equals(plain), `${name} ${coding}`);
        }
      }
    } finally {
      await site.close();
    }
  });
});
