// The page around the program: the canvas, the page's keys, mouse and touches, the sound
// worklet, the persistent folder, dropped and picked files, downloads of saved files, the
// warning before unsaved work is lost, the service worker that lets the site start offline.
'use strict';

const Folder = '/orvane';
const DemoName = 'DEMO.MOD';
// Keys the browser keeps for itself: F11 (full screen) and F12 (its tools).
const BrowserKeys = new Set(['F11', 'F12']);

// For the tests and benchmarks: pictures (retraces) shown and those drawn anew on the canvas,
// sound frames delivered and those not silent; beside them when the first picture came (ms
// after the page began to load), the longest silence the sound node played for want of samples
// (ms, and the frames of all such silence), the node's rate and kind, the last key's time to
// its first sound on the audio clock (ms), how often the program waited for input and the exit
// code once ended.
window.orvaneStatus = { frames: 0, drawn: 0, audioFrames: 0, audibleFrames: 0, firstPictureMs: -1, audioGapMs: 0,
                        audioGapFrames: 0, audioRateHz: 0, audioPath: '', keyAudioTime: -1, keyToSoundMs: -1,
                        inputWaits: 0, ended: -1 };

const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d');
const line = document.getElementById('line');
let audio = null;
let storageRoom = -1;  // bytes the browser's storage still takes; -1 when not known
let syncing = false;
let syncAgain = false;
let unsaved = false;     // the song differs from the file it was last saved in
let running = false;     // the program takes events
const earlyFiles = [];   // picked or dropped before the program ran
let wakeProgram = null;  // ends the program's sleep
const SoundNote = 'Sound starts with the first key or click.';

// The program's sleep is cut short by the page's next event, so that it takes a key at once.
function wake() {
  if (wakeProgram) wakeProgram();
}
const errorLines = [];   // what the program said on its error stream

function say(text) {
  line.textContent = text;
}

// The largest whole factor of 320x200 in device pixels that fits the window, so that every
// picture pixel is the same number of the screen's pixels at any device pixel ratio.
function fitCanvas() {
  const bar = document.fullscreenElement ? 0 : document.getElementById('bar').offsetHeight + 8;
  const ratio = window.devicePixelRatio || 1;
  const fits = Math.min(window.innerWidth * ratio / 320, (window.innerHeight - bar) * ratio / 200);
  const factor = Math.max(1, Math.floor(fits + 1e-6));
  canvas.style.width = 320 * factor / ratio + 'px';
  canvas.style.height = 200 * factor / ratio + 'px';
  orvaneStatus.scale = factor;
}

function syncFolder() {
  if (typeof FS === 'undefined') return;  // the program is still loading: nothing to keep yet
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  FS.syncfs(false, (error) => {
    syncing = false;
    // The files stay in the page meanwhile; saying so is all the page can do.
    if (error) say('The browser did not keep the folder in its storage: ' + (error.message || error));
    if (syncAgain) { syncAgain = false; syncFolder(); }
  });
}

function offerDownload(path) {
  const bytes = FS.readFile(path);
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = path.substring(path.lastIndexOf('/') + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The sample rate a sound file states, so that the browser decodes it at its own rate.
function soundFileRate(view) {
  const text = (at, n) => String.fromCharCode(...new Uint8Array(view.buffer, at, n));
  if (view.byteLength < 12) return 0;
  if (text(0, 4) === 'RIFF' && text(8, 4) === 'WAVE') {
    for (let at = 12; at + 8 <= view.byteLength;) {
      const size = view.getUint32(at + 4, true);
      if (text(at, 4) === 'fmt ' && at + 16 <= view.byteLength) return view.getUint32(at + 12, true);
      at += 8 + size + (size & 1);
    }
    return 0;
  }
  if (text(0, 4) === 'FORM' && (text(8, 4) === 'AIFF' || text(8, 4) === 'AIFC')) {
    for (let at = 12; at + 8 <= view.byteLength;) {
      const size = view.getUint32(at + 4, false);
      if (text(at, 4) === 'COMM' && at + 26 <= view.byteLength) {
        // An 80-bit extended number.
        const exponent = (view.getUint16(at + 16, false) & 0x7fff) - 16383;
        const mantissa = view.getUint32(at + 18, false);
        return Math.round(mantissa * Math.pow(2, exponent - 31));
      }
      at += 8 + size + (size & 1);
    }
    return 0;
  }
  if (text(0, 4) === 'fLaC' && view.byteLength >= 21) return view.getUint32(18, false) >>> 12;
  return 0;
}

// The channels of an uncompressed AIFF (or AIFF-C "NONE" / "sowt"), -1..1, which the
// browser's decoder does not read; null for anything else.
function decodeAiff(view) {
  const text = (at, n) => String.fromCharCode(...new Uint8Array(view.buffer, at, n));
  if (view.byteLength < 12 || text(0, 4) !== 'FORM' || (text(8, 4) !== 'AIFF' && text(8, 4) !== 'AIFC')) return null;
  let channels = 0, frames = 0, bits = 0, little = false, data = -1, dataEnd = 0;
  for (let at = 12; at + 8 <= view.byteLength;) {
    const size = view.getUint32(at + 4, false);
    const id = text(at, 4);
    if (id === 'COMM' && at + 26 <= view.byteLength) {
      channels = view.getUint16(at + 8, false);
      frames = view.getUint32(at + 10, false);
      bits = view.getUint16(at + 14, false);
      if (text(8, 4) === 'AIFC' && at + 30 <= view.byteLength) {
        const kind = text(at + 26, 4);
        if (kind === 'sowt') little = true;
        else if (kind !== 'NONE') return null;
      }
    }
    if (id === 'SSND' && at + 16 <= view.byteLength) {
      data = at + 16 + view.getUint32(at + 8, false);
      dataEnd = Math.min(at + 8 + size, view.byteLength);
    }
    at += 8 + size + (size & 1);
  }
  if (channels < 1 || data < 0 || bits < 1 || bits > 32) return null;
  const bytes = Math.ceil(bits / 8);
  const count = Math.min(frames, Math.floor((dataEnd - data) / (bytes * channels)));
  const out = [];
  for (let c = 0; c < channels; c++) out.push(new Float32Array(count));
  for (let i = 0; i < count; i++) {
    for (let c = 0; c < channels; c++) {
      const at = data + (i * channels + c) * bytes;
      let value = 0;
      for (let b = 0; b < bytes; b++) value = value * 256 + view.getUint8(little ? at + bytes - 1 - b : at + b);
      const full = 2 ** (8 * bytes);
      if (value >= full / 2) value -= full;
      out[c][i] = value / (full / 2);
    }
  }
  return out;
}

const orvanePage = {
  present(rgbaPtr, changed) {
    if (changed) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgbaPtr, 320 * 200 * 4).slice();
      context2d.putImageData(new ImageData(pixels, 320, 200), 0, 0);
      orvaneStatus.drawn++;
    }
    if (orvaneStatus.frames === 0) {
      orvaneStatus.firstPictureMs = performance.now();
      document.body.classList.remove('loading');
      if (orvaneStatus.audioRateHz === 0 && !line.textContent) say(SoundNote);
    }
    orvaneStatus.frames++;
  },
  showPicture(shown) {
    canvas.style.display = shown ? 'block' : 'none';
    if (shown) canvas.focus();
  },
  ended(code) {
    orvaneStatus.ended = code;
    unsaved = false;
    running = false;
    if (audio) audio.close();
    syncFolder();
    document.body.classList.remove('loading');
    // A start that failed (a bad ?engine=, say) says why on the page, not only in the console.
    if (code !== 0 && errorLines.length > 0) {
      document.body.classList.add('failed');
      say('ORVANE could not start: ' + errorLines.join(' ') + ' Check the page\'s address and reload.');
    } else {
      say('ORVANE has ended. Reload the page to start again.');
    }
  },
  // A MIDI message came: the program takes it at once (a note-on's time kept for the figure
  // of a note's time to its sound).
  midiCame(noteOn) {
    if (noteOn && audio) orvaneStatus.keyAudioTime = audio.currentTime;
    wake();
  },
  sleep(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        wakeProgram = null;
        resolve();
      }, ms);
      wakeProgram = () => {
        clearTimeout(timer);
        wakeProgram = null;
        resolve();
      };
    });
  },
  songState(name, changed) {
    unsaved = changed !== 0;
    const title = name.trim();
    document.title = (unsaved ? '* ' : '') + (title ? title + ' - ORVANE' : 'ORVANE');
  },
  hasAudio() {
    return !!(window.AudioContext || window.webkitAudioContext);
  },
  fileWritten(pathPtr) {
    const path = UTF8ToString(pathPtr);
    syncFolder();
    offerDownload(path);
    if (storageRoom >= 0) storageRoom = Math.max(0, storageRoom - FS.stat(path).size);
  },
  roomFor(bytes) {
    return storageRoom < 0 || bytes <= storageRoom;
  },
  async decodeSound(bytesPtr, length, outPtr, capacity) {
    const data = HEAPU8.slice(bytesPtr, bytesPtr + length).buffer;
    const rate = soundFileRate(new DataView(data));
    if (rate < 3000 || rate > 768000) return -1;
    try {
      let channels = decodeAiff(new DataView(data));
      if (!channels) {
        const decoder = new OfflineAudioContext(1, 1, rate);
        const sound = await decoder.decodeAudioData(data);
        channels = [];
        for (let c = 0; c < sound.numberOfChannels; c++) channels.push(sound.getChannelData(c));
      }
      // Brought to the engine's rate by the browser's own resampler, as the desktop does with
      // its converter; a file already at that rate is taken as it is.
      if (rate !== SampleRateHz) channels = await resampled(channels, rate);
      const count = Math.min(channels[0].length, capacity);
      const out = HEAPF32.subarray(outPtr >> 2, (outPtr >> 2) + count);
      for (let i = 0; i < count; i++) {
        let sum = 0;
        for (const channel of channels) sum += channel[i];
        out[i] = sum / channels.length;
      }
      return count;
    } catch (e) {
      return -1;
    }
  },
};
window.orvanePage = orvanePage;

// The rate of the engine's C-2 at a sample's own pitch, in whole samples a second.
const SampleRateHz = 8286;

// Channels at rate Hz played through an offline context at SampleRateHz.
async function resampled(channels, rate) {
  const frames = channels[0].length;
  const source = new OfflineAudioContext(channels.length, Math.max(frames, 1), rate).createBuffer(
    channels.length, Math.max(frames, 1), rate);
  channels.forEach((channel, c) => source.copyToChannel(channel, c));
  const outFrames = Math.max(1, Math.ceil(frames * SampleRateHz / rate));
  const context = new OfflineAudioContext(channels.length, outFrames, SampleRateHz);
  const node = context.createBufferSource();
  node.buffer = source;
  node.connect(context.destination);
  node.start();
  const sound = await context.startRendering();
  const out = [];
  for (let c = 0; c < sound.numberOfChannels; c++) out.push(sound.getChannelData(c));
  return out;
}

// --- sound -------------------------------------------------------------------------------------
// The stream plays in an audio worklet, on the browser's audio thread; the page renders it in
// chunks as the worklet takes them. While the stream is silent only a few milliseconds wait in
// the worklet's queue, so that a key's sound comes at once; once it sounds the page renders a
// fifth of a second ahead, so that the page's own work (or the browser's) leaves no gap.

const QuietAheadMs = 3;
const SoundingAheadMs = 200;
const ChunkFrames = 128;  // one quantum of the worklet

// The audio context is made at once (it waits, silent, until the first key or click), so that
// the worklet is loaded before the first key.
function makeAudio() {
  if (audio || !orvanePage.hasAudio()) return;
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  audio = new AudioContextType({ latencyHint: 'interactive' });
  Module._orvane_web_audio_rate(audio.sampleRate);
  if (audio.audioWorklet && window.AudioWorkletNode) {
    audio.audioWorklet.addModule('orvane_worklet.js').then(startWorklet).catch(startScriptProcessor);
  } else {
    startScriptProcessor();
  }
}

function startAudio() {
  if (!audio) makeAudio();
  if (audio && audio.state !== 'running') audio.resume().catch(() => {});
}

// Marks a stretch of the stream: sounding (any sample not zero) or silent.
function audibleCount(levels) {
  let audible = 0;
  for (let i = 0; i < levels.length; i++) if (levels[i] !== 0) audible++;
  return audible;
}

function startWorklet() {
  const node = new AudioWorkletNode(audio, 'orvane-sound', { numberOfInputs: 0, outputChannelCount: [1] });
  let sent = 0;                // samples sent to the worklet
  let dropped = 0;             // samples sent before the last flush (the worklet drops them)
  let silentFrom = -Infinity;  // samples sent when the stream last fell silent
  let sounding = false;
  let changes = Module._orvane_web_audio_changes();
  const aheadFrames = (ms) => Math.ceil(audio.sampleRate * ms / 1000);
  orvaneStatus.audioPath = 'worklet';
  node.port.onmessage = (e) => {
    const m = e.data;
    if (m.started) {
      Module._orvane_web_audio_started(audio.sampleRate);
      orvaneStatus.audioRateHz = audio.sampleRate;
      if (line.textContent === SoundNote) say('');
    }
    if (m.soundAt >= 0 && orvaneStatus.keyAudioTime >= 0) {
      orvaneStatus.keyToSoundMs = (m.soundAt - orvaneStatus.keyAudioTime) * 1000;
      orvaneStatus.keyAudioTime = -1;
    }
    orvaneStatus.audioGapMs = (m.longestGap || 0) / audio.sampleRate * 1000;
    orvaneStatus.audioGapFrames = m.gapFrames || 0;
    for (;;) {
      // The program started or stopped a sound: what waits in the queue is out of date (a
      // stop is heard at once, a start does not wait behind the old stream).
      const now = Module._orvane_web_audio_changes();
      if (now !== changes) {
        changes = now;
        node.port.postMessage({ flush: true });
        dropped = sent;
        sounding = false;
      }
      // Rendered ahead: as little as a silent stream needs, more while it sounds.
      const ahead = sent - Math.max(m.taken, dropped);
      if (ahead >= aheadFrames(sounding ? SoundingAheadMs : QuietAheadMs)) break;
      const ptr = Module._orvane_web_audio_render(ChunkFrames);
      const levels = HEAP16.subarray(ptr >> 1, (ptr >> 1) + ChunkFrames);
      const samples = new Float32Array(ChunkFrames);
      for (let i = 0; i < ChunkFrames; i++) samples[i] = levels[i] / 32768;
      const audible = audibleCount(levels);
      if (audible > 0) {
        sounding = true;
        silentFrom = -Infinity;
      } else if (sounding) {
        if (silentFrom < 0) silentFrom = sent;
        // A tenth of a second of silence: the sound has ended, the next key's comes quickly.
        if (sent - silentFrom > aheadFrames(100)) sounding = false;
      }
      node.port.postMessage({ samples, sounding }, [samples.buffer]);
      sent += ChunkFrames;
      orvaneStatus.audioFrames += ChunkFrames;
      orvaneStatus.audibleFrames += audible;
    }
  };
  node.connect(audio.destination);
}

// Where the browser has no audio worklets: the older node on the page's own thread.
function startScriptProcessor() {
  say('Sound through the older ScriptProcessor node: this browser has no audio worklets.');
  orvaneStatus.audioPath = 'scriptprocessor';
  const node = audio.createScriptProcessor(2048, 0, 1);
  let started = false;
  let lastCall = 0;
  node.onaudioprocess = (event) => {
    const out = event.outputBuffer.getChannelData(0);
    const now = performance.now();
    if (!started) {
      Module._orvane_web_audio_started(audio.sampleRate);
      orvaneStatus.audioRateHz = audio.sampleRate;
      started = true;
    } else {
      orvaneStatus.audioGapMs = Math.max(orvaneStatus.audioGapMs, now - lastCall - 2048 / audio.sampleRate * 1000);
    }
    lastCall = now;
    const ptr = Module._orvane_web_audio_render(out.length);
    const levels = HEAP16.subarray(ptr >> 1, (ptr >> 1) + out.length);
    for (let i = 0; i < out.length; i++) out[i] = levels[i] / 32768;
    orvaneStatus.audioFrames += out.length;
    orvaneStatus.audibleFrames += audibleCount(levels);
  };
  node.connect(audio.destination);
}

// --- keys, mouse and touches -------------------------------------------------------------------

// AltGr gives a character: some hosts report it as a modifier of its own, others (Windows) as
// Ctrl and Alt together, with the layout's sign as the key ("@", "#").
function isAltGraph(e) {
  if (e.getModifierState && e.getModifierState('AltGraph')) return true;
  return e.ctrlKey && e.altKey && !!e.key && e.key.length === 1 && !/[A-Za-z0-9]/.test(e.key);
}

function modifierBits(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
         (e.getModifierState && e.getModifierState('NumLock') ? 8 : 0) | (isAltGraph(e) ? 16 : 0);
}

function sendKey(e, down) {
  if (!running) return;
  const character = e.key && e.key.length === 1 ? e.key.charCodeAt(0) : 0;
  // The font has the printable ASCII signs only: any other character is refused, and said so.
  if (down && character > 126 && !e.ctrlKey && !(e.altKey && !isAltGraph(e))) {
    say(`"${e.key}" cannot be typed: ORVANE's font has only the letters A to Z, the digits and the ASCII signs.`);
  }
  Module.ccall('orvane_web_key', null, ['string', 'number', 'number', 'number'],
               [e.code, down ? 1 : 0, modifierBits(e), character]);
  wake();
}

// In full screen the page asks for every key, Escape and the browser's own (Ctrl-W, Alt-F4)
// among them; holding Escape still leaves full screen.
function lockKeys() {
  if (document.fullscreenElement && navigator.keyboard && navigator.keyboard.lock) {
    navigator.keyboard.lock().then(() => { orvaneStatus.keysLocked = true; }).catch(() => {});
  } else {
    orvaneStatus.keysLocked = false;
  }
}

function toggleFullScreen() {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

function listenToKeys() {
  window.addEventListener('keydown', (e) => {
    if (e.target && e.target.id === 'pick') return;
    startAudio();
    if (audio && !e.repeat) orvaneStatus.keyAudioTime = audio.currentTime;
    if (e.altKey && !isAltGraph(e) && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    sendKey(e, true);
    if (!BrowserKeys.has(e.code)) e.preventDefault();
  }, true);
  window.addEventListener('keyup', (e) => {
    sendKey(e, false);
    if (!BrowserKeys.has(e.code)) e.preventDefault();
  }, true);
  document.addEventListener('fullscreenchange', lockKeys);
}

function picturePoint(e) {
  const rect = canvas.getBoundingClientRect();
  return [Math.floor((e.clientX - rect.left) * 320 / rect.width),
          Math.floor((e.clientY - rect.top) * 200 / rect.height)];
}

function listenToMouse() {
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('mousemove', (e) => {
    const [x, y] = picturePoint(e);
    Module._orvane_web_mouse_move(x, y);
  });
  canvas.addEventListener('mousedown', (e) => {
    e.preventDefault();
    const [x, y] = picturePoint(e);
    Module._orvane_web_mouse_button(e.button, 1, x, y);
    wake();
    canvas.focus();
    startAudio();
  });
  window.addEventListener('mouseup', (e) => {
    const [x, y] = picturePoint(e);
    Module._orvane_web_mouse_button(e.button, 0, x, y);
    wake();
  });
  // A finger on the picture is the left button there; the page does not scroll or zoom under it.
  const touch = (down) => (e) => {
    e.preventDefault();
    const t = e.changedTouches[0];
    if (!t) return;
    const [x, y] = picturePoint(t);
    Module._orvane_web_mouse_move(x, y);
    if (down !== null) Module._orvane_web_mouse_button(0, down, x, y);
    wake();
    if (down) startAudio();
  };
  canvas.addEventListener('touchstart', touch(1), { passive: false });
  canvas.addEventListener('touchmove', touch(null), { passive: false });
  canvas.addEventListener('touchend', touch(0), { passive: false });
  canvas.addEventListener('touchcancel', touch(0), { passive: false });
  // The touch bar's buttons are the keys they name.
  for (const button of document.querySelectorAll('#touch button')) {
    button.addEventListener('click', () => {
      startAudio();
      if (!running) return;
      if (audio) orvaneStatus.keyAudioTime = audio.currentTime;
      for (const down of [1, 0]) {
        Module.ccall('orvane_web_key', null, ['string', 'number', 'number', 'number'],
                     [button.dataset.code, down, 0, 0]);
      }
      wake();
      canvas.focus();
    });
  }
}

// --- the piano by touch ---------------------------------------------------------------------

// Two octaves of the piano keys the program plays by key position: the bottom letter row and
// the row above it for the base octave, the top letter row and the digits for the next.
const PianoCodes = ['KeyZ', 'KeyS', 'KeyX', 'KeyD', 'KeyC', 'KeyV', 'KeyG', 'KeyB', 'KeyH', 'KeyN', 'KeyJ', 'KeyM',
                    'KeyQ', 'Digit2', 'KeyW', 'Digit3', 'KeyE', 'KeyR', 'Digit5', 'KeyT', 'Digit6', 'KeyY', 'Digit7', 'KeyU'];
const PianoBlack = [1, 3, 6, 8, 10];
const PianoNames = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];

function sendCode(code, down, mods = 0) {
  const character = /^Key[A-Z]$/.test(code) ? code.charCodeAt(3) + 32 : /^Digit[0-9]$/.test(code) ? code.charCodeAt(5) : 0;
  Module.ccall('orvane_web_key', null, ['string', 'number', 'number', 'number'], [code, down, mods, character]);
}

// The toggle is Alt-K (the piano keys on or off); a key held by a finger sounds until it is
// lifted, as a key held on the keyboard does.
function buildPiano() {
  const piano = document.getElementById('piano');
  const toggle = document.getElementById('piano-toggle');
  if (!piano || !toggle) return;
  const whites = PianoCodes.filter((_, k) => !PianoBlack.includes(k % 12)).length;
  let white = 0;
  PianoCodes.forEach((code, k) => {
    const key = document.createElement('div');
    const black = PianoBlack.includes(k % 12);
    key.className = black ? 'black' : 'white';
    key.dataset.code = code;
    key.textContent = black ? '' : PianoNames[k % 12];
    const width = 100 / whites;
    key.style.width = `${black ? width * 0.6 : width}%`;
    key.style.left = `${black ? (white - 0.3) * width : white * width}%`;
    if (!black) white++;
    const press = (down) => (e) => {
      e.preventDefault();
      if (!running) return;
      if (down) startAudio();
      if (down === key.classList.contains('held')) return;
      key.classList.toggle('held', down);
      if (down && audio) orvaneStatus.keyAudioTime = audio.currentTime;
      sendCode(code, down ? 1 : 0);
      wake();
    };
    key.addEventListener('pointerdown', press(true));
    for (const kind of ['pointerup', 'pointercancel', 'pointerleave']) key.addEventListener(kind, press(false));
    piano.appendChild(key);
  });
  toggle.addEventListener('click', () => {
    startAudio();
    if (!running) return;
    piano.classList.toggle('shown');
    sendCode('AltLeft', 1, 4);
    sendCode('KeyK', 1, 4);
    sendCode('KeyK', 0, 4);
    sendCode('AltLeft', 0, 0);
    wake();
    canvas.focus();
  });
}

// --- files -----------------------------------------------------------------------------------

async function putInFolder(file) {
  const name = file.name.replace(/[\/\\]/g, '_');
  const bytes = new Uint8Array(await file.arrayBuffer());
  // Picked or dropped while the page still loads: taken once the program runs.
  if (!running) {
    earlyFiles.push({ name, bytes });
    say(`${name} is loaded once ORVANE has started.`);
    return;
  }
  const path = Folder + '/' + name;
  FS.writeFile(path, bytes);
  syncFolder();
  Module.ccall('orvane_web_drop', null, ['string'], [path]);
  wake();
}

function listenToFiles() {
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const files = e.dataTransfer && e.dataTransfer.files;
    if (files && files.length > 0) putInFolder(files[0]);
  });
  document.getElementById('pick').addEventListener('change', (e) => {
    if (e.target.files.length > 0) putInFolder(e.target.files[0]);
    e.target.value = '';
    canvas.focus();
  });
  document.addEventListener('visibilitychange', () => { if (document.hidden) syncFolder(); });
  // A page cannot stop Ctrl-W or a closed window, but the browser asks first while the song is
  // unsaved.
  window.addEventListener('beforeunload', (e) => {
    syncFolder();
    if (!unsaved) return;
    e.preventDefault();
    e.returnValue = '';
  });
}

// --- for the tests -------------------------------------------------------------------------------

window.orvaneTest = {
  // The indexed picture last shown and its 6-bit palette, as plain arrays.
  picture() {
    const frame = Module._orvane_web_shown_frame();
    const palette = Module._orvane_web_shown_palette();
    return { indices: Array.from(HEAPU8.subarray(frame, frame + 64000)),
             palette: Array.from(HEAPU8.subarray(palette, palette + 768)) };
  },
  setStorageRoom(bytes) { storageRoom = bytes; },
  readFile(name) { return Array.from(FS.readFile(Folder + '/' + name)); },
  writeFile(name, bytes) { FS.writeFile(Folder + '/' + name, new Uint8Array(bytes)); },
};

// --- start -----------------------------------------------------------------------------------

// Once visited, the site starts with no network: the service worker keeps its files.
function keepForOffline() {
  // Browsers offer service workers to secure pages only (https, or this machine's own address).
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('orvane_service_worker.js').catch(() => {});
}

function start() {
  if (location.protocol === 'file:') {
    say('ORVANE needs to be served over http: run ./web.sh and open http://127.0.0.1:8080/');
    return;
  }
  if (!orvanePage.hasAudio() || typeof WebAssembly !== 'object') {
    say('ORVANE needs a browser with WebAssembly and Web Audio.');
    return;
  }
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  // A change of the device pixel ratio (a zoom, another screen) is no resize.
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fitCanvas();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
  fitCanvas();
  listenToFiles();
  keepForOffline();
  if (navigator.storage && navigator.storage.estimate) {
    navigator.storage.estimate().then((e) => {
      if (storageRoom < 0 && e.quota) storageRoom = e.quota - (e.usage || 0);
    }).catch(() => {});
  }
  // ?engine=standard plays through the standard engine, as --engine standard does.
  const engine = new URLSearchParams(location.search).get('engine');
  if (engine !== null && engine !== 'design' && engine !== 'standard') {
    document.body.classList.remove('loading');
    document.body.classList.add('failed');
    say(`ORVANE could not start: ?engine= takes design or standard, not '${engine}'. ` +
        'Check the page\'s address and reload.');
    orvaneStatus.ended = 2;
    return;
  }
  window.Module = {
    arguments: engine !== null ? [DemoName, '--engine', engine] : [DemoName],
    preRun: [() => {
      FS.mkdir(Folder);
      FS.mount(IDBFS, {}, Folder);
      addRunDependency('folder');
      FS.syncfs(true, async () => {
        // The demo song is put in the folder the first time only: it is fetched only then.
        if (!FS.analyzePath(Folder + '/' + DemoName).exists) {
          try {
            const demo = await fetch('demo.delta');
            if (demo.ok) {
              // Each byte is its difference to the one before (it compresses better so).
              const bytes = new Uint8Array(await demo.arrayBuffer());
              for (let i = 1; i < bytes.length; i++) bytes[i] = (bytes[i] + bytes[i - 1]) & 255;
              FS.writeFile(Folder + '/' + DemoName, bytes);
              syncFolder();
            }
          } catch (e) {
            // Without it the program starts with an empty song, as for a missing file.
          }
        }
        FS.chdir(Folder);
        removeRunDependency('folder');
      });
    }],
    onRuntimeInitialized() {
      running = true;
      listenToKeys();
      listenToMouse();
      buildPiano();
      makeAudio();
      setInterval(syncFolder, 5000);
      for (const file of earlyFiles.splice(0)) {
        FS.writeFile(Folder + '/' + file.name, file.bytes);
        Module.ccall('orvane_web_drop', null, ['string'], [Folder + '/' + file.name]);
      }
    },
    // The program ended before its first picture (it refused its arguments): say why.
    postRun: [() => {
      if (orvaneStatus.frames === 0 && errorLines.length > 0) orvanePage.ended(1);
    }],
    print: (text) => console.log(text),
    printErr: (text) => {
      errorLines.push(text);
      console.warn(text);
    },
  };
  const script = document.createElement('script');
  script.src = 'orvane.js';
  document.body.appendChild(script);
}

start();
