// Puts a gzip and a brotli copy beside each file of the built site (FILE.gz, FILE.br), so that
// a static server can send the smaller one to a browser that takes it:
//   node compress_site.js SITE_FOLDER
// Files already compressed (PNG) are left alone; a copy newer than its file is kept.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const Compressed = new Set(['.png', '.gz', '.br']);

function compress(file) {
  const bytes = fs.readFileSync(file);
  const made = fs.statSync(file).mtimeMs;
  const copies = [
    [file + '.gz', () => zlib.gzipSync(bytes, { level: 9 })],
    [file + '.br', () => zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    })],
  ];
  for (const [copy, make] of copies) {
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= made) continue;
    // Through a new file and a rename, so that a server never sends half a copy.
    fs.writeFileSync(copy + '.new', make());
    fs.renameSync(copy + '.new', copy);
  }
}

const site = process.argv[2];
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (fs.statSync(file).isFile() && !Compressed.has(path.extname(name))) compress(file);
}
