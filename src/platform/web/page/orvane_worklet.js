// The page's sound node, on the browser's audio thread: plays the chunks of the stream the page
// sends it, in order, and tells the page after each quantum how many samples it has taken, so
// that the page keeps it fed. It never waits for the page: an empty queue plays silence.
'use strict';

class OrvaneSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.at = 0;          // in the first chunk
    this.taken = 0;       // samples taken from the queue so far
    this.gapFrames = 0;   // silence played for want of samples while the stream sounded
    this.longestGap = 0;  // the longest such stretch, in samples
    this.gap = 0;
    this.sounding = false;  // the last chunk taken was part of a sounding stretch
    this.silentFor = 1e9;   // samples at zero since the last sound
    this.started = false;  // the page is told when the first quantum plays
    this.port.onmessage = (e) => {
      if (e.data.flush) {
        // What was queued counts as taken: the page goes on from what it sent.
        for (const chunk of this.chunks) this.taken += chunk.samples.length;
        this.taken -= this.at;
        this.chunks = [];
        this.at = 0;
        this.sounding = false;
        this.gap = 0;
      } else {
        this.chunks.push(e.data);
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    let soundAt = -1;
    while (i < out.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      this.sounding = chunk.sounding;
      const n = Math.min(out.length - i, chunk.samples.length - this.at);
      for (let k = 0; k < n; k++) {
        const v = chunk.samples[this.at + k];
        out[i + k] = v;
        if (v !== 0) {
          // The first sound after a quarter second of silence: when a key's sound begins.
          if (this.silentFor > sampleRate / 4 && soundAt < 0) soundAt = currentTime + (i + k) / sampleRate;
          this.silentFor = 0;
        } else {
          this.silentFor++;
        }
      }
      i += n;
      this.at += n;
      this.taken += n;
      if (this.at >= chunk.samples.length) {
        this.chunks.shift();
        this.at = 0;
      }
    }
    if (i < out.length) {
      out.fill(0, i);
      if (this.sounding) {
        this.gapFrames += out.length - i;
        this.gap += out.length - i;
        this.longestGap = Math.max(this.longestGap, this.gap);
      }
      this.silentFor += out.length - i;
    } else {
      this.gap = 0;
    }
    const started = !this.started;
    this.started = true;
    this.port.postMessage({ started, taken: this.taken, gapFrames: this.gapFrames, longestGap: this.longestGap, soundAt });
    return true;
  }
}

registerProcessor('orvane-sound', OrvaneSound);
