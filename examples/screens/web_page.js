// The page in the browser, for the README: the demo song's main screen in headless Chromium.
//   node examples/screens/web_page.js    (after ./web.sh --build; writes docs/screens/web-page.png)
'use strict';
const path = require('node:path');
const { openSite, movePointer } = require('../../tests/web/browser.js');

(async () => {
  const site = await openSite();
  try {
    await site.page.goto(site.url);
    await site.page.waitForFunction(() => window.orvaneStatus.frames > 5);
    await movePointer(site.page, 300, 150);
    await site.page.waitForTimeout(300);
    await site.page.screenshot({ path: path.join(__dirname, '..', '..', 'docs', 'screens', 'web-page.png') });
  } finally {
    await site.close();
  }
})();
