// A static server for the built site on 127.0.0.1 (./web.sh and the browser tests run it):
//   node serve_site.js SITE_FOLDER [PORT]
// Sends a file's brotli or gzip copy beside it (FILE.br, FILE.gz) to a browser that takes it,
// with the right type for each file; every answer is checked against the browser's copy
// (ETag), so a reload sends only what changed.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.mod': 'application/octet-stream', '.delta': 'application/octet-stream',
};

function isFile(file) {
  try {
    return fs.statSync(file).isFile();
  } catch (e) {
    return false;
  }
}

function handler(root) {
  return (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400);
      res.end();
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !isFile(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const accepted = String(req.headers['accept-encoding'] || '');
    let sent = file;
    let encoding = null;
    for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${coding}\\b`).test(accepted) && isFile(file + suffix)) {
        sent = file + suffix;
        encoding = coding;
        break;
      }
    }
    const stat = fs.statSync(sent);
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(sent).pipe(res);
  };
}

// Serves root on 127.0.0.1 (port 0: any free one); resolves to the server and its address.
function serveSite(root, port = 0) {
  const server = http.createServer(handler(path.resolve(root)));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

module.exports = { serveSite };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  serveSite(root, Number(port || 8080)).then(({ url }) => {
    console.log(`web.sh: serving on ${url} (Ctrl-C stops)`);
  }, (e) => {
    console.error(`web.sh: cannot serve on port ${port || 8080}: ${e.message}`);
    process.exit(1);
  });
}
