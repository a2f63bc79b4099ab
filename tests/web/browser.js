// Headless Chromium (the system's) on the built site, served from 127.0.0.1.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { serveSite } = require('./site_server.js');
const { Top } = require('./native.js');

const Site = process.env.ORVANE_WEB_SITE || path.join(Top, 'build-web', 'site');
const ChromiumFlags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];

// A new browser with an empty profile on the site; close() ends both. device: what playwright
// takes to emulate a screen (viewport, deviceScaleFactor, isMobile, hasTouch).
// soundBeforeKey false: the page's sound waits for its first key or click, as a browser's rule
// has it (the tests' browser lets it sound at once, and counts its first load as a gesture).
async function openSite({ webAudio = true, device = {}, soundBeforeKey = true } = {}) {
  const { server, url } = await serveSite(Site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ChromiumFlags,
    acceptDownloads: true,
    viewport: { width: 1000, height: 700 },
    ...device,
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  // ORVANE_STACKS=1 prints where in the program an error came from.
  page.on('pageerror', (e) => { errors.push(e.message); if (process.env.ORVANE_STACKS) console.log(e.stack); });
  if (!soundBeforeKey) {
    await page.addInitScript(() => {
      let gesture = false;
      for (const kind of ['keydown', 'mousedown', 'touchstart']) window.addEventListener(kind, () => { gesture = true; }, true);
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(options) {
          super(options);
          this.suspend();
        }
        resume() { return gesture ? super.resume() : Promise.resolve(); }
      };
    });
  }
  if (!webAudio) {
    await page.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  }
  return {
    page, url, errors, context, server,
    async close() {
      await context.close();
      if (server.listening) server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

const status = (page) => page.evaluate(() => ({ ...window.orvaneStatus }));

// The site opened in a new browser, the program waiting for input as the native scripts'
// first commands find it; for a suite's before().
async function openedSite(options) {
  const site = await openSite(options);
  await site.page.goto(site.url);
  await site.page.waitForFunction(() => window.orvaneStatus.frames > 0 && window.orvaneStatus.inputWaits > 0);
  // Idle in its main loop: it has waited for input again since (it does every quarter second).
  const waits = (await status(site.page)).inputWaits;
  await site.page.waitForFunction((n) => window.orvaneStatus.inputWaits >= n + 2, waits);
  return site;
}

const picture = async (page) => Uint8Array.from((await page.evaluate(() => window.orvaneTest.picture())).indices);

// Differing pixels of two pictures, counting only where mask (when given) is set.
function differences(a, b, mask) {
  let count = 0;
  for (let i = 0; i < a.length; i++) if ((!mask || mask[i]) && a[i] !== b[i]) count++;
  return count;
}

// Waits until the page shows the expected picture (where mask is set); the differing
// pixels left after the time is up.
async function settleOn(page, expected, mask, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  let left = -1;
  do {
    left = differences(await picture(page), expected, mask);
    if (left === 0) return 0;
    await page.waitForTimeout(50);
  } while (Date.now() < until);
  return left;
}

// The page's mouse over a picture pixel, and a few pictures' time for the program to follow
// it (as a hand takes; a button pressed in the same instant finds the pointer where it was).
async function movePointer(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200);
  await page.waitForTimeout(100);
}

// A file dropped on the page, as a file manager does.
async function dropFile(page, name, bytes) {
  await page.evaluate(([fileName, data]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], fileName));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [name, Array.from(bytes)]);
}

module.exports = { openSite, openedSite, status, picture, differences, settleOn, movePointer, dropFile, Site };
