// The web build played in headless Chromium with a touch screen, as a player on a phone would:
// consent, PLAY, a mode and level 1 tapped where they are drawn, the GO pedal held (alone, then
// with the steering at once) until the car has moved, the keyboard, a look at the picture, a
// reload that must find the progress kept, a phone held upright, level 1 of the other three
// modes, and a screen at twice the page's pixels.
//
//   node tests/web/browser_test.js SITE [--screenshot FILE.png] [--figures FILE.json]
//
// SITE is the folder tools/web built (build-web/site). Exit status 0 when every check passed.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const site = args[0];
const option = (name) => {
  const k = args.indexOf(name);
  return k >= 0 ? args[k + 1] : undefined;
};
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: browser_test.js SITE [--screenshot FILE] [--figures FILE] (SITE has no index.html)');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png'};
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name).replace(/^([/\\])+/, ''));
    if (!file.startsWith(path.resolve(folder)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Each mode: its button on the mode screen, its level list, its scene, the vehicle the player
// drives in level 1, and where the GO pedal may be.
const modes = [
  {button: 'CarTransportButton', list: 'CarTransportLevels', scene: 'CarTransfer', vehicle: '/Vehicles/Vehicle0',
   go: ['/Canvas/CarController/Throttle']},
  {button: 'BikeTransportButton', list: 'BikeTransportLevels', scene: 'BikeTransport', vehicle: '/Vehicles/Vehicle0',
   go: ['/Canvas/BikeController/Throttle', '/Canvas/CarController/Throttle']},
  {button: 'CarParkingButton', list: 'CarParkingLevels', scene: 'Parking', vehicle: '/PlayerCar',
   go: ['/Canvas/Controls/Throttle']},
  {button: 'BikeParkingButton', list: 'BikeParkingLevels', scene: 'BikeParking', vehicle: '/PlayerBike',
   go: ['/Canvas/Controls/Throttle']},
];
let failures = 0;
function check(ok, what, found) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (found !== undefined ? ' (' + JSON.stringify(found) + ')' : ''));
  if (!ok) failures++;
  return ok;
}

async function main() {
  const server = await serve(path.resolve(site));
  const address = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'loadspot-browser-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
  });
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});
    // What went wrong on the page: uncaught exceptions, files that did not load. (The game's own
    // error-level log lines reach the console as errors too; those are the game's business.)
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('requestfailed', (r) => errors.push('failed: ' + r.url()));
    page.on('response', (r) => { if (r.status() >= 400) errors.push(r.status() + ': ' + r.url()); });

    const probe = (q) => page.evaluate((q) => window.Module && Module.loadspot ? Module.loadspot.probe(q) : null, q);
    async function until(what, test, seconds) {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > end) {
          check(false, what + ' within ' + seconds + ' s');
          throw new Error('gave up: ' + what);
        }
        await sleep(100);
      }
    }
    const shown = (p) => probe('active ' + p);
    async function centre(p) {
      const box = await probe('box ' + p);
      if (!box) throw new Error('no ' + p + ' on the page');
      return {x: box.x + box.w / 2, y: box.y + box.h / 2};
    }
    async function tap(p) {
      await until(p + ' shown', () => shown(p), 15);
      const c = await centre(p);
      await page.touchscreen.tap(c.x, c.y);
      await sleep(150);
    }
    // The house ads' interstitial covers the game until its close button is up.
    async function closeAd() {
      const end = Date.now() + 6000;
      while (Date.now() < end) {
        if (await shown('/AdrixAds/Interstitial/Close')) {
          await tap('/AdrixAds/Interstitial/Close');
          return;
        }
        await sleep(200);
      }
    }

    const started = Date.now();
    await page.goto(address, {waitUntil: 'load'});
    await until('the first frame drawn', async () => (await probe('frames')) > 0, 60);
    figures.first_frame_ms = Date.now() - started;
    check(await page.evaluate(() => document.getElementById('loading').hidden), 'the loading view is gone');

    // First visit: the consent screen, agreed to with two taps.
    await until('the consent screen', () => shown('/Canvas/ConsentUntick'), 20);
    await tap('/Canvas/ConsentUntick/TickBox');
    await tap('/Canvas/ConsentTick/OKButton');
    await until('the menu', async () => (await probe('scene')) === 'Main', 20);
    await until('the menu drawn', () => shown('/Canvas/MainMenuPanel/PlayButton'), 10);
    figures.menu_ms_first_visit = Date.now() - started;

    // The picture: the level, not one flat colour.
    async function lookAtPicture() {
      const shot = await page.screenshot({type: 'png'});
      const colours = await page.evaluate(async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        const d = ctx.getImageData(0, 0, c.width, c.height).data;
        const seen = new Set();
        for (let k = 0; k < d.length; k += 4 * 97) seen.add((d[k] >> 3) << 10 | (d[k + 1] >> 3) << 5 | (d[k + 2] >> 3));
        return seen.size;
      }, Buffer.from(shot).toString('base64'));
      check(colours > 50, 'the level picture has many colours, not one', colours);
      if (option('--screenshot')) fs.writeFileSync(option('--screenshot'), shot);
    }

    // From the menu to level 1 of a mode, and GO held with one finger until the vehicle moves.
    async function playLevel1(mode) {
      await tap('/Canvas/MainMenuPanel/PlayButton');
      await closeAd();
      await tap('/Canvas/ModePanel/' + mode.button);
      await closeAd();
      await tap('/Canvas/' + mode.list + '/List/Content/Level1');
      await until(mode.scene + ' loaded', async () => (await probe('scene')) === mode.scene, 30);
      let go;
      await until(mode.scene + ': the GO pedal', async () => {
        for (const p of mode.go) if (await shown(p)) { go = p; return true; }
        return false;
      }, 20);
      await sleep(1500);  // the vehicle settles on its wheels
      if (mode.look) await lookAtPicture();
      const start = await probe('position ' + mode.vehicle);
      const c = await centre(go);
      const finger = await page.touchscreen.touchStart(c.x, c.y);
      await sleep(2500);
      const moved = await probe('position ' + mode.vehicle);
      await finger.end();
      check(start && moved && distance(start, moved) > 1.0,
            mode.scene + ': holding GO moves ' + mode.vehicle + ' more than a metre',
            start && moved ? distance(start, moved) : null);
      return c;
    }

    const go = await playLevel1({...modes[0], look: true});
    check((await probe('pref SelectedLevelIndex')) === 0, 'level 1 is the one stored', await probe('pref SelectedLevelIndex'));
    const car = modes[0].vehicle;

    // GO and RIGHT at once, two fingers: the car moves and turns off its straight line.
    const right = await centre('/Canvas/CarController/Right');
    const before = await probe('position ' + car);
    const one = await page.touchscreen.touchStart(go.x, go.y);
    const two = await page.touchscreen.touchStart(right.x, right.y);
    await sleep(1500);
    const after = await probe('position ' + car);
    await two.end();
    await one.end();
    check(distance(before, after) > 0.5, 'GO with RIGHT held at once still drives', distance(before, after));
    check(Math.abs(after[0] - before[0]) > 0.05, 'the car steers while GO is held', after[0] - before[0]);

    // A keyboard where there is one: the up arrow drives as GO does.
    const keyStart = await probe('position ' + car);
    await page.keyboard.down('ArrowUp');
    await sleep(1500);
    await page.keyboard.up('ArrowUp');
    const keyEnd = await probe('position ' + car);
    check(distance(keyStart, keyEnd) > 0.5, 'the up arrow drives the car', distance(keyStart, keyEnd));

    // The frame time of the level as drawn here: the work of a frame, and the browser's rate.
    await sleep(1000);
    figures.level_step_ms = await probe('step_ms');
    figures.level_frame_interval_ms = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      function tick(t) {
        times.push(t);
        if (times.length < 121) requestAnimationFrame(tick);
        else {
          const d = times.slice(1).map((v, k) => v - times[k]).sort((a, b) => a - b);
          resolve(d[Math.floor(d.length / 2)]);
        }
      }
      requestAnimationFrame(tick);
    }));

    // Progress kept: once the store is in IndexedDB, a reload finds what the game stored.
    await until('the store kept in the browser', () => page.evaluate(() => Module.loadspot.kept > 0), 10);
    const keys = ['ConsentAd', 'GameId', 'Mode_Select', 'SelectedLevelIndex'];
    const stored = {};
    for (const k of keys) stored[k] = await probe('pref ' + k);
    check(stored.ConsentAd === 1 && stored.Mode_Select !== null, 'the game stored its choices', stored);
    const reloaded = Date.now();
    await page.reload({waitUntil: 'load'});
    await until('the first frame after the reload', async () => (await probe('frames')) > 0, 60);
    const found = {};
    for (const k of keys) found[k] = await probe('pref ' + k);
    check(JSON.stringify(found) === JSON.stringify(stored), 'what the game stored survives a reload', found);
    await sleep(1000);
    check(!(await shown('/Canvas/ConsentUntick')), 'no consent screen on the second visit');
    await until('the menu on the second visit', async () => (await probe('scene')) === 'Main', 20);
    await until('the menu drawn on the second visit', () => shown('/Canvas/MainMenuPanel/PlayButton'), 10);
    figures.menu_ms_second_visit = Date.now() - reloaded;

    // Held upright, a phone shows "turn your phone" and the game stands still.
    await page.setViewport({width: 720, height: 1280, hasTouch: true, isLandscape: false});
    await sleep(500);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
          'a portrait page shows the turn-your-phone view');
    check(await probe('paused'), 'the game stands still in portrait');
    await page.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});
    await sleep(500);
    check(!(await probe('paused')), 'the game goes on in landscape');

    // The other three modes, each from a fresh page (the menu comes up without consent now).
    for (const mode of modes.slice(1)) {
      await page.reload({waitUntil: 'load'});
      await until('the menu', async () => (await probe('scene')) === 'Main', 30);
      await until('the menu drawn', () => shown('/Canvas/MainMenuPanel/PlayButton'), 10);
      await playLevel1(mode);
    }

    // Level 1 of car transport played to a win by touch: GO held for each car in turn until it
    // stands on its spot; the level's win opens level 2.
    {
      await page.reload({waitUntil: 'load'});
      await until('the menu', async () => (await probe('scene')) === 'Main', 30);
      await until('the menu drawn', () => shown('/Canvas/MainMenuPanel/PlayButton'), 10);
      const mode = modes[0];
      await tap('/Canvas/MainMenuPanel/PlayButton');
      await closeAd();
      await tap('/Canvas/ModePanel/' + mode.button);
      await closeAd();
      await tap('/Canvas/' + mode.list + '/List/Content/Level1');
      await until('the level', async () => (await probe('scene')) === mode.scene, 30);
      await until('the GO pedal', () => shown(mode.go[0]), 20);
      await sleep(1000);
      const c = await centre(mode.go[0]);
      const left = await centre('/Canvas/CarController/Left');
      const right = await centre('/Canvas/CarController/Right');
      for (const k of [0, 1]) {
        const vehicle = '/Vehicles/Vehicle' + k;
        const spot = await probe('position /Truck/EndPositions/EndPosition' + k);
        await until(vehicle + ' on the road', () => shown(vehicle), 10);
        let finger = await page.touchscreen.touchStart(c.x, c.y);
        // GO held (let go above 5 m/s, as a careful player would) until the car stands on its
        // spot, a second finger on < or > keeping it in line with the spot (the second car
        // starts on a pad beside the first).
        let last = await probe('position ' + vehicle), still = 0, steer = null, side = 0;
        const end = Date.now() + 30000;
        while (Date.now() < end && still < 5) {
          await sleep(100);
          const now = await probe('position ' + vehicle);
          const speed = distance(now, last) * 10;
          if (finger && speed > 5) {
            await finger.end();
            finger = null;
          } else if (!finger && speed < 3) {
            finger = await page.touchscreen.touchStart(c.x, c.y);
          }
          const drift = (now[0] - last[0]) * 10;  // sideways metres a second
          const want = Math.max(-1.5, Math.min(1.5, (spot[0] - now[0]) * 0.8));
          const turn = want - drift > 0.15 ? -1 : want - drift < -0.15 ? 1 : 0;  // > moves to -x
          if (turn !== side) {
            if (steer) await steer.end();
            steer = turn ? await page.touchscreen.touchStart((turn > 0 ? right : left).x,
                                                            (turn > 0 ? right : left).y) : null;
            side = turn;
          }
          still = distance(now, last) < 0.005 ? still + 1 : 0;
          last = now;
        }
        if (steer) await steer.end();
        if (finger) await finger.end();
        check(distance(last, spot) < 2.0, vehicle + ' driven by touch onto its spot', distance(last, spot));
        await sleep(500);
      }
      await until('the level won', () => shown('/Canvas/CompletePannel'), 10);
      check((await probe('pref UnlockedLevels')) >= 1, 'winning level 1 by touch opens level 2',
            await probe('pref UnlockedLevels'));
    }

    // A phone's screen: the drawing buffer at the device's pixel ratio (up to the page's cap of
    // 2, lowered a step at a time when frames run late), the UI scaled with it.
    await page.setViewport({width: 800, height: 400, deviceScaleFactor: 2, hasTouch: true, isLandscape: true});
    await sleep(800);
    const size = await probe('size');
    const resolution = await probe('resolution');
    check(resolution && resolution.device === 2 && resolution.ratio <= 2 && resolution.ratio >= 1,
          'the page knows the pixel ratio of 2 and draws at most at it', resolution);
    check(size && resolution && size[0] === Math.round(800 * resolution.ratio) &&
          size[1] === Math.round(400 * resolution.ratio),
          'the game draws the page\'s size times the chosen ratio (1600x800 unless frames ran late)', size);
    const pedal = await probe('box ' + modes[0].go[0]);
    check(pedal && pedal.x + pedal.w <= 800 && pedal.y + pedal.h <= 400 && pedal.h > 20,
          'the pedal stays on the 800x400 page, in page pixels', pedal);

    // QUIT and YES in the menu: a page cannot close, so it says the game is over and offers
    // to start again; the progress stays.
    await page.reload({waitUntil: 'load'});
    await until('the menu', async () => (await probe('scene')) === 'Main', 30);
    await tap('/Canvas/MainMenuPanel/QuitButton');
    await closeAd();
    await tap('/Canvas/ExitPanel/YesButton');
    const ended = await until('the page after quitting', () => page.evaluate(() =>
        !document.getElementById('again').hidden && document.getElementById('error-text').textContent), 10);
    check(ended.includes('Thanks for playing'), 'quitting shows the end of the game', ended);

    // A phone held sideways (844 x 390 CSS pixels at a pixel ratio of 3) on a first visit: the
    // consent box takes a tap where the picture draws it (the picture keeps its shape), and the
    // controls a finger uses there and in the menu are at least 44 x 44 CSS pixels.
    const phoneContext = await browser.createBrowserContext();
    try {
      const phone = await phoneContext.newPage();
      await phone.setViewport({width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true,
                               isMobile: true, isLandscape: true});
      phone.on('pageerror', (e) => errors.push(e.message));
      await phone.goto(address, {waitUntil: 'load'});
      const ask = (q) => phone.evaluate((q) => window.Module && Module.loadspot ? Module.loadspot.probe(q) : null, q);
      const seen = async (p) => { for (let k = 0; k < 200; ++k) { if (await ask('active ' + p)) return true; await sleep(100); } return false; };
      const big = async (p) => {
        const b = await ask('box ' + p);
        check(b && b.w >= 44 && b.h >= 44, p + ' is at least 44 x 44 CSS pixels on the phone', b);
        return b;
      };
      check(await seen('/Canvas/ConsentUntick'), 'the phone shows the consent screen');
      const picture = await ask('box /Canvas/ConsentUntick');
      const k = picture.w / 1280;  // the box is drawn at 240..296 x 516..572 of the picture
      await phone.touchscreen.tap(picture.x + 268 * k, picture.y + 544 * k);
      check(await seen('/Canvas/ConsentTick'), 'a tap on the drawn box ticks it on the phone');
      for (const p of ['/Canvas/ConsentTick/TickBox', '/Canvas/ConsentTick/NoticeButton']) await big(p);
      const ok = await big('/Canvas/ConsentTick/OKButton');
      await phone.touchscreen.tap(ok.x + ok.w / 2, ok.y + ok.h / 2);
      check(await seen('/Canvas/MainMenuPanel'), 'OK leads to the menu on the phone');
      for (const p of ['PlayButton', 'ShopButton', 'QuitButton', 'SettingsButton', 'PrivacyButton'])
        await big('/Canvas/MainMenuPanel/' + p);
    } finally {
      await phoneContext.close();
    }

    check(errors.length === 0, 'no errors on the page', errors.slice(0, 5));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  // A browser without WebGL2 gets a page that says so, and downloads nothing more.
  const plain = await puppeteer.launch({executablePath: chromium, headless: true,
                                        args: ['--no-sandbox', '--disable-3d-apis']});
  try {
    const page = await plain.newPage();
    const fetched = [];
    page.on('request', (r) => fetched.push(path.basename(new URL(r.url()).pathname)));
    await page.goto(address, {waitUntil: 'load'});
    await sleep(500);
    const said = await page.evaluate(() => document.getElementById('error').hidden ? '' :
                                           document.getElementById('error-text').textContent);
    check(said.includes('WebGL2'), 'without WebGL2 the page says what is missing', said);
    check(!fetched.includes('loadspot.wasm') && !fetched.includes('loadspot.data'),
          'and fetches none of the game\'s files', fetched);
  } finally {
    await plain.close();
  }

  server.close();
  console.log('figures: ' + JSON.stringify(figures));
  if (option('--figures')) fs.writeFileSync(option('--figures'), JSON.stringify(figures, null, 2) + '\n');
  console.log(failures === 0 ? 'browser test passed' : failures + ' check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error('browser test: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
