// Frames of a level on a phone's screen in headless Chromium: a 844x390 page at a pixel ratio of
// 3 with touch, consent, PLAY, car transport, level 1, GO held; then the browser's frame interval
// (requestAnimationFrame) over five seconds of driving and the drawing buffer the page chose (the
// probe's "resolution"). A measurement, not a test: prints one JSON line.
//
//   node tests/web/phone_frames.js SITE [--size WxH] [--ratio R] [--seconds S] [--pixel-ratio P]
// --ratio is the screen's (3), --pixel-ratio fixes the page's drawing buffer at P (no steps).
'use strict';

const fs = require('fs');
const path = require('path');
const phone = require('./phone.js');

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const k = args.indexOf(name);
  return k >= 0 ? args[k + 1] : fallback;
};
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: phone_frames.js SITE [--size WxH] [--ratio R] [--seconds S]');
  process.exit(2);
}
const [width, height] = option('--size', '844x390').split('x').map(Number);
const ratio = Number(option('--ratio', '3'));
const seconds = Number(option('--seconds', '5'));
const fixed = option('--pixel-ratio');  // the page's ratio fixed (no steps)

const sleep = phone.sleep;

async function main() {
  const server = await phone.serve(path.resolve(site));
  const browser = await phone.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: true, isLandscape: true});
    const probe = (q) => page.evaluate((q) => window.Module && Module.loadspot ? Module.loadspot.probe(q) : null, q);
    async function until(what, test, s) {
      const end = Date.now() + s * 1000;
      for (;;) {
        const v = await test();
        if (v) return v;
        if (Date.now() > end) throw new Error('gave up: ' + what);
        await sleep(100);
      }
    }
    const shown = (p) => probe('active ' + p);
    async function tap(p) {
      await until(p + ' shown', () => shown(p), 20);
      const b = await probe('box ' + p);
      await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
      await sleep(150);
    }
    async function closeAd() {
      const end = Date.now() + 6000;
      while (Date.now() < end) {
        if (await shown('/AdrixAds/Interstitial/Close')) return tap('/AdrixAds/Interstitial/Close');
        await sleep(200);
      }
    }
    await page.goto(server.address + (fixed ? '?pixel-ratio=' + fixed : ''),
                    {waitUntil: 'load'});
    await until('the consent screen', () => shown('/Canvas/ConsentUntick'), 60);
    await tap('/Canvas/ConsentUntick/TickBox');
    await tap('/Canvas/ConsentTick/OKButton');
    await until('the menu', () => shown('/Canvas/MainMenuPanel/PlayButton'), 20);
    await tap('/Canvas/MainMenuPanel/PlayButton');
    await closeAd();
    await tap('/Canvas/ModePanel/CarTransportButton');
    await closeAd();
    await tap('/Canvas/CarTransportLevels/List/Content/Level1');
    await until('the level', async () => (await probe('scene')) === 'CarTransfer', 30);
    await until('the GO pedal', () => shown('/Canvas/CarController/Throttle'), 20);
    const b = await probe('box /Canvas/CarController/Throttle');
    const finger = await page.touchscreen.touchStart(b.x + b.w / 2, b.y + b.h / 2);
    await sleep(4000);  // the drawing buffer settles (the steps need a second each)
    const intervals = await page.evaluate((ms) => new Promise((resolve) => {
      const times = [];
      const end = performance.now() + ms;
      function tick(t) {
        times.push(t);
        if (t < end) requestAnimationFrame(tick);
        else resolve(times.slice(1).map((v, k) => v - times[k]));
      }
      requestAnimationFrame(tick);
    }), seconds * 1000);
    const resolution = await probe('resolution');
    await finger.end();
    const sorted = [...intervals].sort((a, b) => a - b);
    const total = intervals.reduce((a, v) => a + v, 0);
    console.log(JSON.stringify({
      page: [width, height], device_ratio: ratio, resolution,
      fps: Number((1000 * intervals.length / total).toFixed(1)),
      interval_median_ms: Number(sorted[Math.floor(sorted.length / 2)].toFixed(2)),
      interval_p90_ms: Number(sorted[Math.floor(sorted.length * 0.9)].toFixed(2)),
      step_ms: await probe('step_ms'),
    }));
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
