// The web build played in headless Chromium with a touch screen, as a player on a phone would:
// consent, PLAY, a mode and level 1 tapped where they are drawn, the GO pedal held (alone, then
// with the steering at once) until the car has moved, the keyboard, a look at the picture, the
// page hidden and shown again (the pause panel), a reload that must find the progress kept, a
// phone held upright, level 1 of each of the four modes won by touch, a screen at twice the
// page's pixels, each graphics level chosen in the settings panel and drawn on a phone's screen;
// then as a phone (4x slower processor, a "Fast 3G" network): two phone screens at a pixel ratio
// of 3 with every menu button pressed at its drawn centre, a second visit with the network off
// that reaches a level, and an update of the site that replaces the offline copy as a whole.
//
//   node tests/web/browser_test.js SITE [--screenshot FILE.png] [--figures FILE.json]
//                                  [--graphics-screenshots DIR]
//
// --graphics-screenshots writes a level 1 at each graphics level at 844x390 into DIR
// (web-graphics-low.png, -medium.png, -high.png).
//
// SITE is the folder tools/web built (build-web/site), served by tools/webtools/serve.py. Exit
// status 0 when every check passed.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const phone = require('./phone.js');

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
const {sleep, modes} = phone;
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

let failures = 0;
function check(ok, what, found) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (found !== undefined ? ' (' + JSON.stringify(found) + ')' : ''));
  if (!ok) failures++;
  return ok;
}

async function main() {
  let server = await phone.serve(path.resolve(site));
  const address = server.address;
  const version = fs.readFileSync(path.join(site, 'version.txt'), 'utf8').trim();
  const browser = await phone.launch();
  const figures = {};
  const temporary = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});
    // What went wrong on the page: uncaught exceptions, files that did not load. (The game's own
    // error-level log lines reach the console as errors too; those are the game's business.)
    // While the network is off on purpose, failed requests are expected.
    const errors = [];
    let offline = false;
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('requestfailed', (r) => { if (!offline) errors.push('failed: ' + r.url()); });
    page.on('response', (r) => { if (r.status() >= 400) errors.push(r.status() + ': ' + r.url()); });
    if (process.env.LOADSPOT_BROWSER_LOG) {
      page.on('console', (m) => console.log('  page: ' + m.type() + ': ' + m.text().slice(0, 300)));
    }
    // Every sound the game plays is there, in the form the site ships it.
    const unheard = [];
    page.on('console', (m) => { if (m.text().includes('not heard')) unheard.push(m.text().slice(0, 200)); });
    const headers = {};
    page.on('response', (r) => { headers[path.basename(new URL(r.url()).pathname) || 'index.html'] = r.headers(); });

    const {probe, until, shown, centre, tap, closeAd, menu} = phone.player(page, check);
    const cacheNames = () => page.evaluate(() => caches.keys());

    const started = Date.now();
    await page.goto(address, {waitUntil: 'load'});
    await until('the first frame drawn', async () => (await probe('frames')) > 0, 60);
    figures.first_frame_ms = Date.now() - started;
    check(await page.evaluate(() => document.getElementById('loading').hidden), 'the loading view is gone');
    // The server sent the compressed copies, to be asked again before they are used.
    const wasm = headers['loadspot.wasm'] || {};
    check(['gzip', 'br'].includes(wasm['content-encoding']) && wasm['cache-control'] === 'no-cache' &&
          wasm['content-type'] === 'application/wasm',
          'the game\'s code arrives compressed, with its type and caching headers',
          [wasm['content-encoding'], wasm['cache-control'], wasm['content-type']]);
    check(['gzip', 'br'].includes((headers['loadspot.data'] || {})['content-encoding']),
          'so do its scenes and assets', (headers['loadspot.data'] || {})['content-encoding']);

    // First visit: the consent screen, agreed to with two taps (the first asks for the whole
    // screen, as a phone's first touch does).
    await until('the consent screen', () => shown('/Canvas/ConsentUntick'), 20);
    await tap('/Canvas/ConsentUntick/TickBox');
    check(await page.evaluate(() => Module.loadspot.fullscreenAsked), 'the first touch asks for the whole screen');
    await tap('/Canvas/ConsentTick/OKButton');
    await menu(20);
    figures.menu_ms_first_visit = Date.now() - started;
    // The game's files come in packages: the first before the game starts, the others after.
    const packs = fs.readdirSync(site).filter((f) => /^loadspot.*\.data$/.test(f));
    const arrived = await until('every package arrived', async () => {
      const a = await page.evaluate(() => Module.loadspot.arrived);
      return a.length === packs.length && a;
    }, 60);
    check(packs.length >= 2 && arrived[0] === 'loadspot.data',
          'the scenes and assets come in ' + packs.length + ' packages, the first scene\'s first', arrived);
    check(await page.evaluate(() => Module.loadspot.awakeWanted), 'the menu keeps the screen on');

    // Installable: the manifest and its icons.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).ok && i.sizes));
      return {display: m.display, orientation: m.orientation, theme: m.theme_color, icons: icons, start: m.start_url};
    });
    check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.theme &&
          manifest.icons.includes('192x192') && manifest.icons.includes('512x512'),
          'the web app manifest: full screen, landscape, theme colour, icons of 192 and 512', manifest);

    // The picture: the level, not one flat colour (at a graphics level: saved for the docs with
    // --graphics-screenshots).
    async function lookAtPicture(graphics) {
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
      check(colours > 50, 'the level picture' + (graphics ? ' at ' + graphics : '') + ' has many colours, not one',
            colours);
      if (!graphics && option('--screenshot')) fs.writeFileSync(option('--screenshot'), shot);
      if (graphics && option('--graphics-screenshots')) {
        // At the page's own size (CSS pixels), as the docs show it.
        const vp = page.viewport();
        const small = await page.screenshot({type: 'png', clip: {x: 0, y: 0, width: vp.width, height: vp.height,
                                                                  scale: 1 / (vp.deviceScaleFactor || 1)}});
        fs.writeFileSync(path.join(option('--graphics-screenshots'), 'web-graphics-' + graphics.toLowerCase() + '.png'),
                         small);
      }
    }

    // From the menu to level 1 of a mode.
    async function enterLevel1(mode) {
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
      return go;
    }
    // Level 1 of a mode, and GO held with one finger until the vehicle moves.
    async function playLevel1(mode) {
      const go = await enterLevel1(mode);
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

    // A keyboard where there is one: the up arrow drives as GO does (on the straight, before the
    // turn below takes the car towards the fence).
    const keyStart = await probe('position ' + car);
    await page.keyboard.down('ArrowUp');
    await sleep(1500);
    await page.keyboard.up('ArrowUp');
    const keyEnd = await probe('position ' + car);
    check(distance(keyStart, keyEnd) > 0.5, 'the up arrow drives the car', distance(keyStart, keyEnd));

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

    // The page hidden (a call, the home button) and shown again: the level waits on its pause
    // panel, and RESUME at its drawn centre goes on.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    check(await probe('paused'), 'a hidden page holds the game still');
    await setHidden(false);
    await sleep(300);
    check(!(await probe('paused')) && await shown('/Canvas/PausePannel'),
          'back on the page, the level shows its pause panel');
    const waiting = await probe('position ' + car);
    await sleep(800);
    check(distance(waiting, await probe('position ' + car)) < 0.01, 'and the car waits');
    await closeAd();  // the pause panel's interstitial
    await tap('/Canvas/PausePannel/Box/Resume');
    check(!(await shown('/Canvas/PausePannel')), 'RESUME at its drawn centre goes on');

    // Progress kept: once the store is in IndexedDB, a reload finds what the game stored.
    await until('the store kept in the browser', () => page.evaluate(() => Module.loadspot.kept > 0), 10);
    const keys = ['ConsentAd', 'GameId', 'Mode_Select', 'SelectedLevelIndex'];
    const stored = {};
    for (const k of keys) stored[k] = await probe('pref ' + k);
    check(stored.ConsentAd === 1 && stored.Mode_Select !== null, 'the game stored its choices', stored);
    // Kept for offline play: the service worker holds this version's files, in one cache.
    await until('the game kept for offline play', () => page.evaluate(() => Module.loadspot.offline === 'ready'), 60);
    await until('the offline copy complete', async () => JSON.stringify(await cacheNames()) === JSON.stringify(['loadspot-' + version]), 60);
    const reloaded = Date.now();
    await page.reload({waitUntil: 'load'});
    await until('the first frame after the reload', async () => (await probe('frames')) > 0, 60);
    const found = {};
    for (const k of keys) found[k] = await probe('pref ' + k);
    check(JSON.stringify(found) === JSON.stringify(stored), 'what the game stored survives a reload', found);
    await sleep(1000);
    check(!(await shown('/Canvas/ConsentUntick')), 'no consent screen on the second visit');
    await menu(20);
    figures.menu_ms_second_visit = Date.now() - reloaded;
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null),
          'the second visit comes from the offline copy');

    // Held upright, a phone shows "turn your phone" and the game stands still.
    await page.setViewport({width: 720, height: 1280, hasTouch: true, isLandscape: false});
    await sleep(500);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
          'a portrait page shows the turn-your-phone view');
    check(await probe('paused'), 'the game stands still in portrait');
    await page.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});
    await sleep(500);
    check(!(await probe('paused')), 'the game goes on in landscape');

    // Level 1 of each mode played to a win by touch, each from a fresh page: GO held for each
    // vehicle in turn until it stands on its loading spot or has entered the bay (let go above
    // 5 m/s, as a careful player would), a second finger on < or > keeping it in line with its
    // goal. Every level 1 runs straight along the z axis.
    const vibrationsBefore = await page.evaluate(() => Module.loadspot.vibrations);
    for (const mode of modes) {
      await page.reload({waitUntil: 'load'});
      await menu(30);
      const goName = await enterLevel1(mode);
      const levelStarted = Date.now();
      await sleep(1000);
      const controls = goName.replace(/\/Throttle$/, '');
      const c = await centre(goName);
      const left = await centre(controls + '/Left');
      const right = await centre(controls + '/Right');
      const transport = mode.scene === 'CarTransfer' || mode.scene === 'BikeTransport';
      const legs = transport ? [0, 1].map((k) => ({vehicle: '/Vehicles/Vehicle' + k,
                                                   goal: '/Truck/EndPositions/EndPosition' + k}))
                             : [{vehicle: mode.vehicle,
                                 goal: '/Levels/Level1/Route/' + mode.vehicle.slice(1) + '/BayForwards'}];
      for (const leg of legs) {
        const spot = await probe('position ' + leg.goal);
        await until(leg.vehicle + ' on the road', () => shown(leg.vehicle), 10);
        let last = await probe('position ' + leg.vehicle);
        const ahead = Math.sign(spot[2] - last[2]);  // +1: driving towards +z, where > moves to +x
        let finger = await page.touchscreen.touchStart(c.x, c.y);
        let steer = null, side = 0, still = 0, lastAt = Date.now();
        // A bike's bar turns in slowly at speed and the bike leans before it turns: it is ridden
        // slower and steered more gently than a car, as a careful player rides it up the ramp.
        const bike = mode.scene === 'BikeTransport' || mode.scene === 'BikeParking';
        const fast = bike ? 4 : 5;
        const gentle = bike ? {gain: 0.5, most: 1.0, slack: 0.25} : {gain: 0.8, most: 1.5, slack: 0.15};
        const end = Date.now() + 40000;
        while (Date.now() < end && still < 5) {
          await sleep(100);
          const now = await probe('position ' + leg.vehicle);
          // Rates over the time that really passed: on a loaded machine a look takes longer.
          const at = Date.now(), dt = Math.max(0.05, (at - lastAt) / 1000);
          lastAt = at;
          const speed = distance(now, last) / dt;
          if (finger && speed > fast) {
            await finger.end();
            finger = null;
          } else if (!finger && speed < fast - 2 && (now[2] - spot[2]) * ahead < 0) {
            finger = await page.touchscreen.touchStart(c.x, c.y);
          }
          const drift = (now[0] - last[0]) / dt;  // sideways metres a second
          const want = Math.max(-gentle.most, Math.min(gentle.most, (spot[0] - now[0]) * gentle.gain));
          const turn = want - drift > gentle.slack ? ahead : want - drift < -gentle.slack ? -ahead : 0;  // +1: >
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
        console.log('  ' + mode.scene + ' ' + leg.vehicle + ': ' + JSON.stringify(last) + ' of ' + JSON.stringify(spot) + ' after ' + ((Date.now() - levelStarted) / 1000).toFixed(1) + ' s');
        // (A bike is delivered as soon as it is over its spot, up to half a spot short.)
        check(distance(last, spot) < 3.0,
              mode.scene + ': ' + leg.vehicle + ' driven by touch onto its goal', distance(last, spot));
        await sleep(500);
      }
      await until(mode.scene + ': the level won', () => shown('/Canvas/CompletePannel'), 15);
      check((await probe('pref ' + mode.unlocked)) >= 1, mode.scene + ': winning level 1 by touch opens level 2',
            await probe('pref ' + mode.unlocked));
    }
    check((await page.evaluate(() => Module.loadspot.vibrations)) > vibrationsBefore,
          'the wins buzzed the phone', await page.evaluate(() => Module.loadspot.vibrations));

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
    const pedal = await probe('box ' + modes[3].go[0]);
    check(pedal && pedal.x + pedal.w <= 800 && pedal.y + pedal.h <= 400 && pedal.h > 20,
          'the pedal stays on the 800x400 page, in page pixels', pedal);

    // The graphics setting at a phone's 844x390 with a pixel ratio of 3. The first visit's default
    // was chosen from its first seconds of play and stored; LOW, MEDIUM and HIGH, each chosen in
    // the settings panel, change what the page draws (the 3D view's share of the drawing buffer,
    // the shadows, the anti-aliasing), and a level draws at each.
    await page.setViewport(phone.phones['iphone-14']);  // a page made mobile is loaded again
    await menu(30);
    const levelWords = ['LOW', 'MEDIUM', 'HIGH'];
    const measured = await probe('pref GraphicsQuality');
    check(levelWords.includes(measured), 'the graphics default was chosen from the first seconds of play', measured);
    const drawnAt = {};
    for (const word of levelWords) {
      await page.reload({waitUntil: 'load'});
      await menu(30);
      await tap('/Canvas/MainMenuPanel/SettingsButton');
      for (let k = 0; k < 3 && (await probe('pref GraphicsQuality')) !== word; ++k)
        await tap('/Canvas/SettingsPanel/GraphicsButton');
      check((await probe('pref GraphicsQuality')) === word, 'GRAPHICS in the settings panel stores ' + word,
            await probe('pref GraphicsQuality'));
      await tap('/Canvas/SettingsPanel/BackButton');
      await enterLevel1(modes[0]);
      await sleep(1500);
      drawnAt[word] = await until('the level drawn at ' + word, async () => {
        const g = await probe('graphics');
        return g && g.level === word && g;
      }, 10);
      await lookAtPicture(word);
      // What a frame costs here at this level: the browser's pace and the pixel ratio it left.
      await sleep(2000);
      const paced = await probe('resolution');
      figures['level_frame_interval_ms_' + word.toLowerCase()] = paced.interval_ms;
      figures['level_pixel_ratio_' + word.toLowerCase()] = paced.ratio;
    }
    console.log('  drawn at each level: ' + JSON.stringify(drawnAt));
    const {LOW: low, MEDIUM: medium, HIGH: high} = drawnAt;
    check(low.shadows === 0 && medium.shadows === 1 && high.shadows === 2,
          'LOW draws no sun shadows, MEDIUM the small map, HIGH the large soft one',
          levelWords.map((w) => drawnAt[w].shadows));
    // (The page's own share may be lower where frames ran late; the least is a quarter.)
    check(Math.abs(low.render_scale - Math.max(0.25, (2 / 3) * low.page_scale)) < 0.01 &&
          Math.abs(high.render_scale - high.page_scale) < 0.01,
          'LOW draws the 3D view at two thirds of the page\'s drawing resolution, HIGH at all of it',
          levelWords.map((w) => [drawnAt[w].render_scale, drawnAt[w].page_scale]));
    check(low.msaa === 0 && (high.render_scale < 1 || high.msaa >= 2) && high.msaa >= medium.msaa,
          'anti-aliasing: none at LOW, the most at HIGH', levelWords.map((w) => drawnAt[w].msaa));

    // As a phone: the processor 4 times slower, a "Fast 3G" network, two phone screens at a pixel
    // ratio of 3, every menu button pressed at its drawn centre (the store links and the
    // rewarded video excepted: they leave the menu).
    const session = await phone.asPhone(page, phone.phones['iphone-14'], {cpu: 4, network: phone.fast3g});
    // Presses a button at its drawn centre; '' when `then` came true, else what went wrong.
    const panels = ['/Canvas/MainMenuPanel', '/Canvas/ModePanel', '/Canvas/ShopPanel', '/Canvas/SettingsPanel',
                    '/Canvas/PrivacyPanel', '/Canvas/ExitPanel', '/Canvas/LoadingPanel', '/AdrixAds/Interstitial'];
    const seen = async () => {
      const out = [];
      for (const p of panels.concat(modes.map((m) => '/Canvas/' + m.list))) if (await shown(p)) out.push(p);
      return out.join(' ');
    };
    const button = async (p, then) => {
      let end = Date.now() + 15000;
      while (!(await shown(p))) {
        if (Date.now() > end) return p + ': not shown (' + (await seen()) + ')';
        await sleep(100);
      }
      const box = await probe('box ' + p);
      const vp = page.viewport();
      const c = {x: box.x + box.w / 2, y: box.y + box.h / 2};
      if (!(c.x > 0 && c.y > 0 && c.x < vp.width && c.y < vp.height)) return p + ': drawn off the page ' + JSON.stringify(c);
      await page.touchscreen.tap(c.x, c.y);
      end = Date.now() + 15000;
      while (Date.now() < end) {
        if (await then()) return '';
        // Some panels open behind a house-ad interstitial: closed as a player would.
        if (await shown('/AdrixAds/Interstitial/Close')) await tap('/AdrixAds/Interstitial/Close');
        await sleep(100);
      }
      return p + ': pressed at ' + JSON.stringify(c) + ', nothing came of it (' + (await seen()) + ')';
    };
    // The press has done its work once `p` is the one panel shown (the one it left is gone).
    const panel = (p) => async () => (await seen()) === p;
    const main = '/Canvas/MainMenuPanel';
    const presses = [
      [main + '/PlayButton', panel('/Canvas/ModePanel')],
      ['/Canvas/ModePanel/BackButton', panel(main)],
    ];
    // A level list's pages: NEXT moves the first level's button off to the left, PREVIOUS brings
    // it back.
    const firstLevelX = (list) => probe('box ' + list + '/List/Content/Level1').then((b) => b && b.x);
    let home = null;
    for (const m of modes) {
      const list = '/Canvas/' + m.list;
      presses.push([main + '/PlayButton', panel('/Canvas/ModePanel')],
                   ['/Canvas/ModePanel/' + m.button, async () => (await panel(list)()) && (home = await firstLevelX(list)) !== null],
                   [list + '/NextButton', async () => (await firstLevelX(list)) < home - 10],
                   [list + '/PreviousButton', async () => Math.abs((await firstLevelX(list)) - home) < 1],
                   [list + '/BackButton', panel('/Canvas/ModePanel')],
                   ['/Canvas/ModePanel/BackButton', panel(main)]);
    }
    presses.push(
        [main + '/ShopButton', panel('/Canvas/ShopPanel')], ['/Canvas/ShopPanel/CloseButton', panel(main)],
        [main + '/SettingsButton', panel('/Canvas/SettingsPanel')],
        ['/Canvas/SettingsPanel/VibrationButton', async () => (await probe('pref Vibration')) === 0],
        ['/Canvas/SettingsPanel/VibrationButton', async () => (await probe('pref Vibration')) === 1],
        ['/Canvas/SettingsPanel/BackButton', panel(main)],
        [main + '/PrivacyButton', panel('/Canvas/PrivacyPanel')],
        ['/Canvas/PrivacyPanel/DownButton', panel('/Canvas/PrivacyPanel')],
        ['/Canvas/PrivacyPanel/UpButton', panel('/Canvas/PrivacyPanel')],
        ['/Canvas/PrivacyPanel/BackButton', panel(main)],
        // The question to leave comes over the menu.
        [main + '/QuitButton', async () => (await seen()) === main + ' /Canvas/ExitPanel'],
        ['/Canvas/ExitPanel/NoButton', panel(main)]);
    for (const name of ['iphone-14', 'galaxy-s20-ultra']) {
      const shape = phone.phones[name];
      await page.setViewport(shape);
      const reloadedAt = Date.now();
      await page.reload({waitUntil: 'load'});
      await menu(90);
      figures['menu_ms_' + name + '_fast3g_cpu4'] = Date.now() - reloadedAt;
      // The screen's ratio of 3, drawn at most at the page's cap of 2 (lower when frames ran late).
      const drawn = await probe('size');
      const chosen = await probe('resolution');
      check(drawn && chosen && chosen.device === 3 && chosen.ratio <= 2 &&
            drawn[0] === Math.round(shape.width * chosen.ratio) && drawn[1] === Math.round(shape.height * chosen.ratio),
            name + ': the game draws the page times the chosen ratio (at most ' + shape.width * 2 + 'x' +
            shape.height * 2 + ')', {drawn, chosen});
      const missed = [];
      for (const [p, then] of presses) {
        const wrong = await button(p, then);
        if (wrong) missed.push(wrong);
      }
      check(missed.length === 0, name + ' (' + shape.width + 'x' + shape.height + ' at 3): all ' + presses.length +
            ' menu presses land at the buttons\' drawn centres', missed);
    }
    await session.send('Emulation.setCPUThrottlingRate', {rate: 1});
    await session.send('Network.emulateNetworkConditions',
                       {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await page.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});

    // A second visit with the network off (the server stopped too): the offline copy starts the
    // game, and a level is reached.
    await server.stop();
    offline = true;
    await page.setOfflineMode(true);
    const offlineAt = Date.now();
    await page.reload({waitUntil: 'load'});
    await menu(30);
    figures.menu_ms_offline = Date.now() - offlineAt;
    check(await page.evaluate(() => fetch('version.txt', {cache: 'no-store'}).then(() => false, () => true)),
          'the network is off: what the offline copy lacks cannot be fetched');
    await enterLevel1(modes[2]);
    check((await probe('scene')) === modes[2].scene, 'offline, level 1 of car parking is reached');
    await page.setOfflineMode(false);
    offline = false;

    // An update of the site (a new page, hence a new version): the next visit finds it, the new
    // version is cached whole and replaces the old copy; the visit after that is the new page,
    // every cached file the new version's.
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'loadspot-update-'));
    temporary.push(next);
    for (const f of ['index.html', 'loadspot.js', 'loadspot.wasm', ...packs])
      fs.copyFileSync(path.join(site, f), path.join(next, f));
    fs.appendFileSync(path.join(next, 'index.html'), '<!-- the next version -->\n');
    execFileSync('python3', [path.join(phone.top, 'tools', 'webtools', 'site.py'), next, '--no-compress'],
                 {stdio: 'ignore'});
    const nextVersion = fs.readFileSync(path.join(next, 'version.txt'), 'utf8').trim();
    check(nextVersion !== version, 'a changed page is a new version', [version, nextVersion]);
    server = await phone.serve(next, Number(new URL(address).port));
    // The mark of the new page: a comment at its end (after the html element).
    const newPage = () => page.evaluate(() => Array.from(document.childNodes).some(
        (n) => n.nodeType === Node.COMMENT_NODE && n.nodeValue.includes('the next version')));
    await page.reload({waitUntil: 'load'});
    await menu(30);
    // (That visit plays the copy it had, or starts again on the new version if the new one took
    // over while it was still loading: never on files of both.)
    await until('the new version cached in place of the old',
                async () => JSON.stringify(await cacheNames()) === JSON.stringify(['loadspot-' + nextVersion]), 60);
    const mixed = await page.evaluate(async (files) => {
      const cache = await caches.open((await caches.keys())[0]);
      const wrong = [];
      for (const [name, size] of Object.entries(files)) {
        const r = await cache.match(new URL(name === 'index.html' ? './' : name, location.href).href);
        if (!r || (await r.arrayBuffer()).byteLength !== size) wrong.push(name);
      }
      return wrong;
    }, Object.fromEntries(['index.html', 'loadspot.js', 'loadspot.wasm', ...packs, 'manifest.webmanifest']
        .map((f) => [f, fs.statSync(path.join(next, f)).size])));
    check(mixed.length === 0, 'every cached file is the new version\'s', mixed);
    await page.reload({waitUntil: 'load'});
    await menu(30);
    check(await newPage(),
          'the next visit plays the new version');

    // QUIT and YES in the menu: a page cannot close, so it says the game is over and offers
    // to start again; the progress stays.
    await tap('/Canvas/MainMenuPanel/QuitButton');
    await closeAd();
    await tap('/Canvas/ExitPanel/YesButton');
    const ended = await until('the page after quitting', () => page.evaluate(() =>
        !document.getElementById('again').hidden && document.getElementById('error-text').textContent), 10);
    check(ended.includes('Thanks for playing'), 'quitting shows the end of the game', ended);

    // A level chosen on a first visit before the levels' package has arrived (held back here):
    // the menu stays under the loading view, and the level starts once the package is in.
    const heldContext = await browser.createBrowserContext();
    try {
      const held = await heldContext.newPage();
      await held.setViewport({width: 1280, height: 720, hasTouch: true, isLandscape: true});
      held.on('pageerror', (e) => errors.push(e.message));
      await held.setRequestInterception(true);
      let release = null;
      held.on('request', (r) => {
        if (new URL(r.url()).pathname.endsWith('/loadspot-levels.data')) release = () => r.continue();
        else r.continue();
      });
      const h = phone.player(held, check);
      await held.goto(address, {waitUntil: 'load'});
      await h.tap('/Canvas/ConsentUntick/TickBox');
      await h.tap('/Canvas/ConsentTick/OKButton');
      await h.menu(30);
      await h.tap('/Canvas/MainMenuPanel/PlayButton');
      await h.closeAd();
      await h.tap('/Canvas/ModePanel/' + modes[0].button);
      await h.closeAd();
      await h.tap('/Canvas/' + modes[0].list + '/List/Content/Level1');
      await h.until('the level waits for its package', async () => (await h.probe('waiting')) === modes[0].scene, 15);
      const view = await held.evaluate(() => ({shown: !document.getElementById('loading').hidden,
                                               says: document.getElementById('status').textContent}));
      check(release !== null && (await h.probe('scene')) === 'Main' && view.shown && /MB/.test(view.says),
            'a level chosen before its package arrived: the menu waits under the loading view', view);
      release();
      await h.until(modes[0].scene + ' loaded once its package is in', async () => (await h.probe('scene')) === modes[0].scene, 60);
      check(await held.evaluate(() => document.getElementById('loading').hidden && Module.loadspot.waiting === ''),
            'the loading view is gone when the level starts');
    } finally {
      await heldContext.close();
    }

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
    check(unheard.length === 0, 'every sound the game asked for was found', unheard.slice(0, 5));
  } finally {
    await browser.close();
  }
  // A browser without WebGL2 gets a page that says so, and downloads nothing more.
  const plain = await phone.launch(['--disable-3d-apis']);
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

  await server.stop();
  for (const t of temporary) fs.rmSync(t, {recursive: true, force: true});
  console.log('figures: ' + JSON.stringify(figures));
  if (option('--figures')) fs.writeFileSync(option('--figures'), JSON.stringify(figures, null, 2) + '\n');
  console.log(failures === 0 ? 'browser test passed' : failures + ' check(s) failed');
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error('browser test: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
