// What the browser test and the phone benchmark share: the site served by tools/webtools/serve.py,
// Chromium launched headless with WebGL2 on the CPU, a page made to look like a phone (its screen,
// touch, a slow processor and a mobile network through the DevTools protocol), and the game's
// probe.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const top = path.resolve(__dirname, '..', '..');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The network of DevTools' "Fast 3G" preset (now called "Slow 4G"): 1.6 Mbit/s down, 750 kbit/s
// up, 150 ms round trips, each scaled as DevTools does (throughput by 0.9, latency by 3.75).
const fast3g = {offline: false, latency: 150 * 3.75, downloadThroughput: 1.6e6 * 0.9 / 8,
                uploadThroughput: 750e3 * 0.9 / 8};

// Two phones held sideways: CSS pixels at a pixel ratio of 3.
const phones = {
  'iphone-14': {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true},
  'galaxy-s20-ultra': {width: 915, height: 412, deviceScaleFactor: 3, isMobile: true,
                       hasTouch: true, isLandscape: true},
};
const phoneAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                   'Chrome/156.0.0.0 Mobile Safari/537.36';

// tools/webtools/serve.py on SITE; resolves to {address, port, stop()} once it listens.
function serve(site, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(top, 'tools', 'webtools', 'serve.py'), site,
                                    '--port', String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
    let said = '';
    child.stdout.on('data', (d) => {
      said += d;
      const m = /served at (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(said);
      if (m && !child.resolved) {
        child.resolved = true;
        resolve({address: m[1], port: Number(m[2]), said: said,
                 stop: () => new Promise((done) => { child.once('exit', done); child.kill(); })});
      }
    });
    child.on('exit', (code) => { if (!child.resolved) reject(new Error('serve.py ended: ' + code + ' ' + said)); });
    // The server goes with this program, however it ends.
    const stop = () => child.kill();
    process.once('exit', stop);
    for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => { stop(); process.exit(1); });
  });
}

async function launch(extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'loadspot-browser-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
           ...extra],
  });
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Makes `page` a phone: its screen, touch, a mobile browser's name, the processor `cpu` times
// slower and the network `network` (null: as it is). Returns the DevTools session.
async function asPhone(page, phone, {cpu = 1, network = null} = {}) {
  await page.setUserAgent(phoneAgent);
  await page.setViewport(phone);
  const session = await page.createCDPSession();
  if (cpu > 1) await session.send('Emulation.setCPUThrottlingRate', {rate: cpu});
  if (network) {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', network);
  }
  return session;
}

// The game's probe and taps at the drawn centres of its objects, on one page.
function player(page, check) {
  // null while there is no game to ask (also while the page is between two documents).
  const probe = (q) => page.evaluate((q) => window.Module && Module.loadspot ? Module.loadspot.probe(q) : null, q)
      .catch(() => null);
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
  async function menu(seconds = 30) {
    await until('the menu', async () => (await probe('scene')) === 'Main', seconds);
    await until('the menu drawn', () => shown('/Canvas/MainMenuPanel/PlayButton'), 10);
  }
  return {probe, until, shown, centre, tap, closeAd, menu};
}

// Each mode: its button on the mode screen, its level list, its scene, the vehicle the player
// drives in level 1, where the GO pedal may be, and the key a win raises.
const modes = [
  {button: 'CarTransportButton', list: 'CarTransportLevels', scene: 'CarTransfer', vehicle: '/Vehicles/Vehicle0',
   go: ['/Canvas/CarController/Throttle'], unlocked: 'UnlockedLevels'},
  {button: 'BikeTransportButton', list: 'BikeTransportLevels', scene: 'BikeTransport', vehicle: '/Vehicles/Vehicle0',
   go: ['/Canvas/BikeController/Throttle', '/Canvas/CarController/Throttle'], unlocked: 'UnlockedLevelsBike'},
  {button: 'CarParkingButton', list: 'CarParkingLevels', scene: 'Parking', vehicle: '/PlayerCar',
   go: ['/Canvas/Controls/Throttle'], unlocked: 'UnlockedLevelsParking'},
  {button: 'BikeParkingButton', list: 'BikeParkingLevels', scene: 'BikeParking', vehicle: '/PlayerBike',
   go: ['/Canvas/Controls/Throttle'], unlocked: 'UnlockedLevelsBikeParking'},
];

module.exports = {top, chromium, sleep, fast3g, phones, serve, launch, asPhone, player, modes};
