// Writes a song as the page fetches it: each byte replaced by its difference to the byte before
// (mod 256), which a sampled sound's bytes compress far better as (the demo song: 84 KB in gzip
// plain, 69 KB so). The page adds them up again.
//   node delta_song.js SONG OUT
'use strict';
const fs = require('node:fs');

const [song, out] = process.argv.slice(2);
const bytes = fs.readFileSync(song);
const delta = Buffer.alloc(bytes.length);
let before = 0;
for (let i = 0; i < bytes.length; i++) {
  delta[i] = (bytes[i] - before) & 255;
  before = bytes[i];
}
fs.writeFileSync(out + '.new', delta);
fs.renameSync(out + '.new', out);
