// The built site on a free port of 127.0.0.1, through the server ./web.sh runs.
'use strict';
module.exports = require('../../src/platform/web/serve_site.js');
