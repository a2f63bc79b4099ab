// The tracker in headless Chromium: each picture equal to the native program's after the same
// keys, sound while playing, files dropped, saved, refused.
'use strict';
const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { nativeShots, Top } = require('./native.js');
const { openSite, openedSite, status, picture, differences, settleOn, movePointer, dropFile, Site } = require('./browser.js');

const Demo = fs.readFileSync(path.join(Top, 'examples', 'demo.mod'));

// Where native pictures of runs of different lengths agree, in tiles of 8x8 pixels: what does
// not depend on how long the song played (a tile where any run differs is left out whole, so
// that an empty cell shown by chance in every run does not count).
function stableMask(pictures) {
  const mask = new Uint8Array(64000).fill(1);
  for (let ty = 0; ty < 200; ty += 8) {
    for (let tx = 0; tx < 320; tx += 8) {
      let same = true;
      for (let y = ty; y < ty + 8 && same; y++)
        for (let x = tx; x < tx + 8 && same; x++)
          same = pictures.every((p) => p[y * 320 + x] === pictures[0][y * 320 + x]);
      if (!same) for (let y = ty; y < ty + 8; y++) mask.fill(0, y * 320 + tx, y * 320 + tx + 8);
    }
  }
  return mask;
}

// A 16-bit mono WAV at 8000 Hz: a sine with a small staircase on it.
function toneWavOf(count) {
  const data = Buffer.alloc(2 * count);
  for (let i = 0; i < count; i++) data.writeInt16LE(Math.round(20000 * Math.sin(i * Math.PI / 20)) + (i % 7) * 300, 2 * i);
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  // At the engine's own rate, which both the desktop and the page take as it is.
  head.writeUInt32LE(8286, 24);
  head.writeUInt32LE(16572, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

// The keys that load a sample by its name, and those that save the current one.
const typedName = (name) => ['key f10', 'wait 2', `type ${name}`, ...Array(12).fill('key del'), 'key enter', 'wait 3'];
const loadKeys = (name) => ['key alt-f3', 'wait 2', ...typedName(name)];
const saveKeys = (name) => ['key alt-f2', 'wait 2', ...typedName(name)];

// In the page: the dialog's key, then the typed name as the native keys above give it.
async function pageKeys(page, dialogKey, name) {
  await page.keyboard.press(dialogKey);
  await page.waitForTimeout(100);
  await page.keyboard.press('F10');
  await page.waitForTimeout(100);
  await page.keyboard.type(name);
  for (let i = 0; i < 12; i++) await page.keyboard.press('Delete');
  await page.keyboard.press('Enter');
}

describe('the main screens', () => {
  let site;
  before(async () => {
    site = await openedSite();
  });
  after(async () => site.close());

  test('the first picture is the native one', async () => {
    const native = nativeShots(['shot first.png']);
    assert.equal(await settleOn(site.page, native['first.png']), 0);
  });

  test('F1 shows help and Esc goes back, as natively', async () => {
    const native = nativeShots(['move 300 150', 'key f1', 'wait 2', 'shot help.png', 'key esc', 'wait 2',
                                'shot back.png']);
    await movePointer(site.page, 300, 150);
    await site.page.keyboard.press('F1');
    assert.equal(await settleOn(site.page, native['help.png']), 0);
    await site.page.keyboard.press('Escape');
    assert.equal(await settleOn(site.page, native['back.png']), 0);
  });

  test('F4 plays with sound, Esc goes back', async () => {
    // The native program for as many pictures as the page showed, give or take half a second:
    // where all those pictures agree is what the page must show too.
    const around = (pictures, lines) => {
      const runs = [];
      for (let n = Math.max(1, pictures - 35); n <= pictures + 35; n += 7) runs.push(lines(n));
      return stableMask(runs.map((r) => r['shot.png']));
    };
    const opening = ['move 300 150', 'key f1', 'wait 2', 'key esc', 'wait 2', 'key f4'];
    const started = await status(site.page);
    await site.page.keyboard.press('F4');
    await site.page.waitForTimeout(1500);
    const playing = await status(site.page);
    const shown = await picture(site.page);
    const played = playing.frames - started.frames;
    const native = nativeShots([...opening, `wait ${played}`, 'shot shot.png'])['shot.png'];
    const playMask = around(played, (n) => nativeShots([...opening, `wait ${n}`, 'shot shot.png']));
    assert.equal(differences(shown, native, playMask), 0);
    assert.ok(playing.audioFrames - started.audioFrames > 0.5 * 48000 * 0.5, 'sound frames delivered');
    assert.ok(playing.audibleFrames - started.audibleFrames > 1000, 'sound frames that are not silent');

    await site.page.keyboard.press('Escape');
    const stopped = (await status(site.page)).frames - started.frames;
    const back = (n) => nativeShots([...opening, `wait ${n}`, 'key esc', 'wait 2', 'shot shot.png']);
    assert.equal(await settleOn(site.page, back(stopped)['shot.png'], around(stopped, back)), 0);
    assert.deepEqual(site.errors, []);
  });
});

describe('Ctrl and Alt keys', () => {
  test('Ctrl-Q, Alt-Q and Ctrl-Z change the song as natively', async () => {
    const native = nativeShots(['move 300 150', 'key ctrl-q', 'wait 2', 'shot pattern.png', 'key alt-q', 'wait 2',
                                'shot track.png', 'key ctrl-z', 'wait 2', 'shot undone.png']);
    const site = await openedSite();
    try {
      await movePointer(site.page, 300, 150);
      for (const [key, shot] of [['Control+KeyQ', 'pattern.png'], ['Alt+KeyQ', 'track.png'], ['Control+KeyZ', 'undone.png']]) {
        await site.page.keyboard.press(key);
        assert.equal(await settleOn(site.page, native[shot]), 0, shot);
      }
    } finally {
      await site.close();
    }
  });
});

describe('the mouse', () => {
  test('a quick click on NEXT shows the next instrument, as natively', async () => {
    const native = nativeShots(['click 100 15', 'wait 5', 'shot next.png', 'click 100 15', 'wait 5', 'shot again.png']);
    const site = await openedSite();
    try {
      for (const shot of ['next.png', 'again.png']) {
        // Pressed and let go at once: the page holds the release back until the program saw it.
        await movePointer(site.page, 100, 15);
        await site.page.mouse.down();
        await site.page.mouse.up();
        assert.equal(await settleOn(site.page, native[shot]), 0, shot);
      }
    } finally {
      await site.close();
    }
  });
});

describe('files', () => {
  let site;
  before(async () => {
    site = await openedSite();
    await movePointer(site.page, 300, 150);
  });
  after(async () => site.close());

  // The demo song with another name and another title.
  const other = Buffer.from(Demo);
  other.write('SECOND SONG\0\0\0\0\0\0\0\0\0', 0, 'latin1');

  test('a dropped module is loaded', async () => {
    const native = nativeShots(['move 300 150', 'drop SECOND.MOD', 'wait 3', 'shot loaded.png'],
                               { 'SECOND.MOD': other });
    await dropFile(site.page, 'SECOND.MOD', other);
    assert.equal(await settleOn(site.page, native['loaded.png']), 0);
  });

  test('a dropped file that is not a module gives the error box', async () => {
    const text = Buffer.from('not a module\n');
    const native = nativeShots(['move 300 150', 'drop SECOND.MOD', 'wait 3', 'drop NOTES.TXT', 'wait 3',
                                'shot refused.png', 'key enter', 'wait 2', 'shot after.png'],
                               { 'SECOND.MOD': other, 'NOTES.TXT': text });
    await dropFile(site.page, 'NOTES.TXT', text);
    assert.equal(await settleOn(site.page, native['refused.png']), 0);
    await site.page.keyboard.press('Enter');
    assert.equal(await settleOn(site.page, native['after.png']), 0);
  });

  test('a module picked with the page\'s file button is loaded as a dropped one', async () => {
    const third = Buffer.from(Demo);
    third.write('THIRD SONG\0\0\0\0\0\0\0\0\0\0', 0, 'latin1');
    const native = nativeShots(['move 300 150', 'drop SECOND.MOD', 'wait 3', 'drop NOTES.TXT', 'wait 3', 'key enter',
                                'wait 2', 'drop THIRD.MOD', 'wait 3', 'shot picked.png'],
                               { 'SECOND.MOD': other, 'NOTES.TXT': Buffer.from('not a module\n'), 'THIRD.MOD': third });
    await site.page.setInputFiles('#pick', { name: 'THIRD.MOD', mimeType: 'application/octet-stream', buffer: third });
    assert.equal(await settleOn(site.page, native['picked.png']), 0);
  });
});

describe('saving', () => {
  let site;
  before(async () => {
    site = await openedSite();
    await movePointer(site.page, 300, 150);
  });
  after(async () => site.close());

  test('F2 saves into the folder and offers the file as a download', async () => {
    const native = nativeShots(['move 300 150', 'key f2', 'wait 2', 'shot saveas.png', 'key enter', 'wait 3',
                                'shot saved.png']);
    // The page's folder is the top: its listing is the native one without the way up, "<..>"
    // on the line below DEMO.MOD (white on the list's black).
    const listed = Uint8Array.from(native['saveas.png']);
    let wayUp = 0;
    for (let y = 74; y <= 80; y++) {
      for (let x = 120; x <= 138; x++) {
        if (listed[y * 320 + x] === 15) { listed[y * 320 + x] = 0; wayUp++; }
      }
    }
    assert.ok(wayUp > 8, 'the native listing offers the way up');
    await site.page.keyboard.press('F2');
    assert.equal(await settleOn(site.page, listed), 0);
    const download = site.page.waitForEvent('download');
    await site.page.keyboard.press('Enter');
    const offered = await download;
    assert.equal(offered.suggestedFilename(), 'DEMO.MOD');
    const bytes = fs.readFileSync(await offered.path());
    const kept = Buffer.from(await site.page.evaluate(() => window.orvaneTest.readFile('DEMO.MOD')));
    assert.ok(bytes.equals(kept), 'the download is the saved file');
    assert.equal(await settleOn(site.page, native['saved.png']), 0);
  });

  test('the folder is still there when the page is opened again', async () => {
    const saved = Buffer.from(await site.page.evaluate(() => window.orvaneTest.readFile('DEMO.MOD')));
    await site.page.evaluate(() => window.orvaneTest.writeFile('LATER.MOD', [1, 2, 3]));
    await site.page.waitForTimeout(6000);  // the folder goes to the browser's storage every 5 s
    await site.page.reload();
    await site.page.waitForFunction(() => window.orvaneStatus.frames > 0);
    const again = Buffer.from(await site.page.evaluate(() => window.orvaneTest.readFile('DEMO.MOD')));
    assert.ok(again.equals(saved));
    assert.deepEqual(await site.page.evaluate(() => window.orvaneTest.readFile('LATER.MOD')), [1, 2, 3]);
    await movePointer(site.page, 300, 150);
    await site.page.waitForTimeout(300);
  });

  test('a save when the storage is full shows the error box and keeps the old file', async () => {
    const main = await picture(site.page);
    const old = Buffer.concat([Demo, Buffer.from('an older save')]);
    await site.page.evaluate((bytes) => {
      window.orvaneTest.writeFile('DEMO.MOD', bytes);
      window.orvaneTest.setStorageRoom(0);
    }, Array.from(old));
    let offered = false;
    site.page.on('download', () => { offered = true; });
    await site.page.keyboard.press('F2');
    await site.page.waitForTimeout(300);
    await site.page.keyboard.press('Enter');
    await site.page.waitForTimeout(500);
    const shown = await picture(site.page);
    // The error box sits over the middle of the main screen.
    let changed = 0;
    for (let y = 60; y < 100; y++) for (let x = 110; x < 210; x++) if (shown[y * 320 + x] !== main[y * 320 + x]) changed++;
    assert.ok(changed > 500, 'an error box is shown');
    const kept = Buffer.from(await site.page.evaluate(() => window.orvaneTest.readFile('DEMO.MOD')));
    assert.ok(kept.equals(old), 'the old file is kept');
    assert.equal(offered, false);
    await site.page.keyboard.press('Enter');
    assert.equal(await settleOn(site.page, main), 0);
  });
});

describe('sound files', () => {
  let site;
  before(async () => {
    site = await openedSite();
    await movePointer(site.page, 300, 150);
  });
  after(async () => site.close());

  test('WAV, AIFF and FLAC samples load as natively', async () => {
    const files = { 'TONE.WAV': toneWavOf(3000) };
    // The native program writes the AIFF and the FLAC of that sound.
    const made = nativeShots(['move 300 150', ...loadKeys('TONE.WAV'), ...saveKeys('TONE.FLAC'),
                              ...saveKeys('TONE.AIF'), 'shot made.png'], files, ['TONE.FLAC', 'TONE.AIF']);
    Object.assign(files, made.files);
    for (const name of ['TONE.WAV', 'TONE.AIF', 'TONE.FLAC']) {
      const native = nativeShots(['move 300 150', ...loadKeys(name), 'shot loaded.png'], { [name]: files[name] });
      await site.page.evaluate(([fileName, bytes]) => window.orvaneTest.writeFile(fileName, bytes),
                               [name, Array.from(files[name])]);
      await pageKeys(site.page, 'Alt+F3', name);
      assert.equal(await settleOn(site.page, native['loaded.png']), 0, name);
    }
  });
});

describe('sound files written in the browser', () => {
  let site;
  before(async () => {
    site = await openedSite();
    await movePointer(site.page, 300, 150);
  });
  after(async () => site.close());

  test('WAV and AIFF samples are written as natively, of an even and of an odd length', async () => {
    for (const count of [3000, 2999]) {
      const tone = toneWavOf(count);
      const made = nativeShots(['move 300 150', ...loadKeys('TONE.WAV'), ...saveKeys('OUT.WAV'), ...saveKeys('OUT.AIF')],
                               { 'TONE.WAV': tone }, ['OUT.WAV', 'OUT.AIF']);
      await site.page.evaluate((bytes) => window.orvaneTest.writeFile('TONE.WAV', bytes), Array.from(tone));
      await pageKeys(site.page, 'Alt+F3', 'TONE.WAV');
      for (const name of ['OUT.WAV', 'OUT.AIF']) {
        const download = site.page.waitForEvent('download');
        await pageKeys(site.page, 'Alt+F2', name);
        // The second time round the page's folder holds the file: the question, answered OUI.
        if (count === 2999) {
          await site.page.waitForTimeout(100);
          await site.page.keyboard.press('o');
        }
        const written = fs.readFileSync(await (await download).path());
        assert.ok(written.equals(made.files[name]), `${name} of ${count} samples`);
      }
    }
  });
});

describe('the page', () => {
  test('Alt-Enter is full screen and back, the picture unchanged', async () => {
    const site = await openedSite();
    try {
      const before = await picture(site.page);
      await site.page.keyboard.press('Alt+Enter');
      await site.page.waitForFunction(() => !!document.fullscreenElement);
      await site.page.keyboard.press('Alt+Enter');
      await site.page.waitForFunction(() => !document.fullscreenElement);
      assert.equal(await settleOn(site.page, before), 0);
    } finally {
      await site.close();
    }
  });
});

describe('the standard engine', () => {
  test('?engine=standard plays the song through it, with sound', async () => {
    const site = await openSite();
    try {
      await site.page.goto(site.url + '?engine=standard');
      await site.page.waitForFunction(() => window.orvaneStatus.frames > 0 && window.orvaneStatus.inputWaits > 2);
      const before = await status(site.page);
      await site.page.keyboard.press('F4');
      await site.page.waitForTimeout(1500);
      const playing = await status(site.page);
      assert.ok(playing.audibleFrames - before.audibleFrames > 0.5 * playing.audioRateHz, 'sound frames that are not silent');
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });
});

describe('the sample test', () => {
  test('a note sounds for as long as its window is open', async () => {
    const site = await openedSite();
    try {
      // The demo's instrument 1 repeats; its C-2 on key 5.
      await site.page.keyboard.press('Alt+F5');
      await site.page.waitForTimeout(300);
      await site.page.keyboard.press('Digit5');
      // Past the end of the test's song of one pattern (64 rows at speed 6, about 7.7 s).
      await site.page.waitForTimeout(9000);
      const before = await status(site.page);
      await site.page.waitForTimeout(1000);
      const later = await status(site.page);
      assert.ok(later.audibleFrames - before.audibleFrames > 0.5 * later.audioRateHz, 'sound frames that are not silent');
      await site.page.keyboard.press('Escape');
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });
});

describe('the end', () => {
  test('Alt-X ends the program and the page says so', async () => {
    const site = await openedSite();
    try {
      await site.page.keyboard.press('Alt+KeyX');
      await site.page.waitForFunction(() => window.orvaneStatus.ended >= 0);
      assert.equal((await status(site.page)).ended, 0);
      assert.match(await site.page.locator('#line').textContent(), /ORVANE has ended/);
      assert.equal(await site.page.locator('#screen').isVisible(), false);
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });
});

describe('what the page needs', () => {
  test('from file:// it says in one line that it must be served', async () => {
    const site = await openSite();
    try {
      await site.page.goto('file://' + path.join(Site, 'index.html'));
      const line = await site.page.locator('#line').textContent();
      assert.match(line, /needs to be served over http/);
    } finally {
      await site.close();
    }
  });

  test('without Web Audio it says in one line what it needs', async () => {
    const site = await openSite({ webAudio: false });
    try {
      await site.page.goto(site.url);
      await site.page.waitForFunction(() => document.getElementById('line').textContent.length > 0);
      assert.match(await site.page.locator('#line').textContent(), /needs a browser with WebAssembly and Web Audio/);
    } finally {
      await site.close();
    }
  });
});

describe('MIDI in', () => {
  test('a MIDI access of the test\'s own: asked for only once MIDI is on, its notes land and sound', async () => {
    const native = nativeShots(['move 300 150', 'midi on 60 100', 'wait 5', 'shot midi.png']);
    const site = await openSite();
    try {
      await site.page.addInitScript(() => {
        const input = { id: 'test-in', name: 'TEST KEYS', type: 'input', state: 'connected', onmidimessage: null };
        const access = { inputs: new Map([[input.id, input]]), outputs: new Map(), onstatechange: null, sysexEnabled: false };
        window.orvaneTestMidi = {
          asked: 0,
          listening: () => input.onmidimessage !== null,
          send: (bytes) => input.onmidimessage({ data: new Uint8Array(bytes) }),
        };
        navigator.requestMIDIAccess = () => { window.orvaneTestMidi.asked++; return Promise.resolve(access); };
      });
      await site.page.goto(site.url);
      await site.page.waitForFunction(() => window.orvaneStatus.frames > 0 && window.orvaneStatus.inputWaits > 2);
      assert.equal(await site.page.evaluate(() => window.orvaneTestMidi.asked), 0);
      await movePointer(site.page, 300, 150);
      // Alt-D, "All", "eXit".
      await site.page.keyboard.press('Alt+KeyD');
      await site.page.waitForTimeout(200);
      await site.page.keyboard.press('a');
      await site.page.waitForTimeout(200);
      await site.page.keyboard.press('x');
      await site.page.waitForFunction(() => window.orvaneTestMidi.listening());
      assert.equal(await site.page.evaluate(() => window.orvaneTestMidi.asked), 1);
      const before = await status(site.page);
      await site.page.evaluate(() => window.orvaneTestMidi.send([0x90, 60, 100]));
      assert.equal(await settleOn(site.page, native['midi.png']), 0);
      await site.page.waitForTimeout(500);
      const after = await status(site.page);
      assert.ok(after.audibleFrames - before.audibleFrames > 1000, 'the note sounds');
      await site.page.evaluate(() => window.orvaneTestMidi.send([0x80, 60, 0]));
      assert.deepEqual(site.errors, []);
    } finally {
      await site.close();
    }
  });
});
