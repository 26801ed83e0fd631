// The browser build measured as a phone plays it: Chromium's phone emulation (844x390 at a pixel
// ratio of 3, touch, a mobile browser), the processor slowed 4 times and DevTools' "Fast 3G"
// network (Emulation.setCPUThrottlingRate, Network.emulateNetworkConditions).
//
//   node bench/web/phone_bench.js SITE [--cpu N] [--network fast3g|none] [--ratio R] [--visits]
//                                 [--json FILE]
//
// --ratio draws at another pixel ratio than the phone's 3 (1 shows the game's own cost where the
// CPU renderer of a headless browser, not the game, sets the pace at 3). --visits measures the two
// visits only, without the levels (the download and the first frame, in a third of the time).
//
// A first visit (nothing cached): the first drawn frame, the consent screen agreed to at once,
// the menu drawn; a second visit (the service worker's copy, same network): the same; then
// level 1 of each mode entered by touch and driven with GO held: frames a second (the browser's
// requestAnimationFrame over 5 s), the game's work a frame, and the main thread's long tasks
// (over 50 ms), and when each of the game's files arrived. Times are from the start of the page's
// navigation, on the page's clock.
'use strict';

const fs = require('fs');
const path = require('path');
const phone = require('../../tests/web/phone.js');

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const k = args.indexOf(name);
  return k >= 0 ? args[k + 1] : fallback;
};
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: phone_bench.js SITE [--cpu N] [--network fast3g|none] [--ratio R] [--visits] [--json FILE]');
  process.exit(2);
}
const cpu = Number(option('--cpu', '4'));
const network = option('--network', 'fast3g') === 'none' ? null : phone.fast3g;
const screen = {...phone.phones['iphone-14'], deviceScaleFactor: Number(option('--ratio', '3'))};

function failed(ok, what) {
  if (!ok) console.error('phone bench: ' + what);
}

async function visit(page, p, first) {
  await page.goto(p.address, {waitUntil: 'domcontentloaded', timeout: 120000});
  const drawn = (scene) => page.evaluate((scene) => {
    const l = window.Module && Module.loadspot;
    const hit = l && l.drawn.find((d) => d.scene === scene);
    return hit ? hit.at : null;
  }, scene);
  const out = {};
  out.first_frame_ms = await p.until('the first scene drawn', () => drawn('Splash'), 180);
  if (first) {
    await p.until('the consent screen', () => p.shown('/Canvas/ConsentUntick'), 60);
    out.consent_shown_ms = await page.evaluate(() => performance.now());
    await p.tap('/Canvas/ConsentUntick/TickBox');
    await p.tap('/Canvas/ConsentTick/OKButton');
  }
  out.menu_ms = await p.until('the menu drawn', () => drawn('Main'), 120);
  // When each of the game's files began and finished arriving, and its bytes on the wire.
  out.files = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /\/(loadspot[^/]*|sw\.js)$/.test(new URL(e.name).pathname))
      .map((e) => ({file: new URL(e.name).pathname.split('/').pop(), start_ms: Math.round(e.startTime),
                    end_ms: Math.round(e.responseEnd), bytes: e.transferSize})));
  out.long_tasks = await page.evaluate(() => {
    const t = window.loadspotLongTasks;
    return {count: t.length, total_ms: Math.round(t.reduce((a, e) => a + e.duration, 0)),
            longest_ms: Math.round(t.reduce((a, e) => Math.max(a, e.duration), 0))};
  });
  return out;
}

async function level(page, p, mode) {
  await p.menu(60);
  await p.tap('/Canvas/MainMenuPanel/PlayButton');
  await p.closeAd();
  await p.tap('/Canvas/ModePanel/' + mode.button);
  await p.closeAd();
  await p.tap('/Canvas/' + mode.list + '/List/Content/Level1');
  await p.until(mode.scene + ' loaded', async () => (await p.probe('scene')) === mode.scene, 60);
  let go;
  await p.until(mode.scene + ': the GO pedal', async () => {
    for (const g of mode.go) if (await p.shown(g)) { go = g; return true; }
    return false;
  }, 30);
  await phone.sleep(1500);
  const c = await p.centre(go);
  const finger = await page.touchscreen.touchStart(c.x, c.y);
  await phone.sleep(500);
  const figures = await page.evaluate(() => new Promise((resolve) => {
    const from = performance.now();
    const tasksBefore = window.loadspotLongTasks.length;
    const times = [];
    function tick(t) {
      times.push(t);
      if (t - from < 5000) { requestAnimationFrame(tick); return; }
      const d = times.slice(1).map((v, k) => v - times[k]).sort((a, b) => a - b);
      const tasks = window.loadspotLongTasks.slice(tasksBefore);
      resolve({fps: Math.round(10 * (times.length - 1) * 1000 / (times[times.length - 1] - times[0])) / 10,
               frame_interval_median_ms: Math.round(10 * d[Math.floor(d.length / 2)]) / 10,
               frame_interval_p95_ms: Math.round(10 * d[Math.floor(d.length * 0.95)]) / 10,
               long_tasks: tasks.length,
               long_tasks_ms: Math.round(tasks.reduce((a, e) => a + e.duration, 0))});
    }
    requestAnimationFrame(tick);
  }));
  figures.step_ms = Math.round(100 * (await p.probe('step_ms'))) / 100;
  figures.drawing_buffer = await p.probe('size');
  await finger.end();
  return figures;
}

async function main() {
  const server = await phone.serve(path.resolve(site));
  const browser = await phone.launch();
  const result = {cpu_slowdown: cpu, network: network ? 'fast3g' : 'none',
                  phone: '844x390 at a pixel ratio of ' + screen.deviceScaleFactor};
  let status = 0;
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.loadspotLongTasks = [];
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) window.loadspotLongTasks.push({start: e.startTime, duration: e.duration});
      }).observe({type: 'longtask', buffered: true});
    });
    await phone.asPhone(page, screen, {cpu, network});
    const p = phone.player(page, failed);
    const visitor = {...p, address: server.address};
    result.first_visit = await visit(page, visitor, true);
    // The service worker's copy in place before the second visit.
    await p.until('the game kept for offline play', () => page.evaluate(() => Module.loadspot.offline === 'ready'), 180);
    result.second_visit = await visit(page, visitor, false);
    result.levels = {};
    for (const mode of args.includes('--visits') ? [] : phone.modes) {
      if (mode !== phone.modes[0]) await page.reload({waitUntil: 'domcontentloaded'});
      result.levels[mode.scene] = await level(page, p, mode);
    }
  } catch (e) {
    console.error('phone bench: ' + (e && e.stack ? e.stack : e));
    status = 1;
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(JSON.stringify(result, null, 2));
  if (option('--json')) fs.writeFileSync(option('--json'), JSON.stringify(result, null, 2) + '\n');
  process.exit(status);
}

main();
