// End to end in a real browser: headless Chromium plays the browser version served by
// the project's own server on loopback.
//   1. a first game through an automation script the desktop build runs too
//      (tests/e2e/click_speed.zscript): title, dialogue, a level played to its result;
//   2. the page reloaded: progress is still there (continue is offered), a finger's tap
//      on 继续 (a touch event through the browser) reaches the game, and the level
//      selection shows the best score;
//   3. a fresh page with the online documents: the notice arrives over HTTP (fetch).
// usage: node browser_test.js SITE_DIR E2E_DIR [CHROMIUM]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [site, e2eDir, chromiumPath = findChromium()] = process.argv.slice(2);
const STEP_TIMEOUT_MS = 300_000;

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const full = path.join(dir, name);
      if (fs.existsSync(full)) return full;
    }
  }
  throw new Error('chromium is not on PATH');
}

async function serve(scratch) {
  const portFile = path.join(scratch, 'port');
  const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), site, '--port', '0',
    '--port-file', portFile, '--extra', `/e2e=${e2eDir}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const deadline = Date.now() + 30_000;
  while (!fs.existsSync(portFile)) {
    if (server.exitCode !== null || Date.now() > deadline) throw new Error('the server did not start');
    await new Promise((r) => setTimeout(r, 50));
  }
  return { server, base: `http://127.0.0.1:${fs.readFileSync(portFile, 'utf8')}/` };
}

// Opens the page and waits until the game's script has ended; returns its exit code.
async function runPage(page, url, log, whileRunning) {
  await page.goto(url);
  await page.waitForFunction(() => window.zorvaneStarted || window.zorvaneFailed, null,
    { timeout: STEP_TIMEOUT_MS });
  const failed = await page.evaluate(() => window.zorvaneFailed);
  if (failed) throw new Error(`the page did not start: ${failed}`);
  if (whileRunning) await whileRunning();
  await page.waitForFunction(() => window.zorvaneExitCode !== undefined, null,
    { timeout: STEP_TIMEOUT_MS });
  const code = await page.evaluate(() => window.zorvaneExitCode);
  if (code !== 0) throw new Error(`${url} ended with ${code}:\n${log.join('\n')}`);
}

// Where the game has a node, in the page's CSS pixels, once it is shown and has stopped
// moving (the same place on two looks a frame apart).
async function settledCenter(page, nodePath) {
  let last = '';
  const deadline = Date.now() + STEP_TIMEOUT_MS;
  while (Date.now() < deadline) {
    const at = await page.evaluate((p) => Module.ccall('zorvane_node_window_center', 'string',
      ['string'], [p]), nodePath);
    if (at && at === last) {
      const [x, y] = at.split(' ').map(Number);
      const dpr = await page.evaluate(() => window.devicePixelRatio);
      return { x: x / dpr, y: y / dpr };
    }
    last = at;
    await page.waitForTimeout(50);
  }
  throw new Error(`${nodePath} never settled on the screen`);
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-web-e2e-'));
  let server, browser;
  try {
    ({ server, base } = await serve(scratch));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-sync',
      '--disable-background-networking', '--disable-component-update',
      '--autoplay-policy=no-user-gesture-required'];
    browser = await chromium.launch({ executablePath: chromiumPath, args });
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
    const page = await context.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
    const fetched = [];
    page.on('request', (r) => fetched.push(r.url()));

    const started = Date.now();
    await runPage(page, `${base}?seed=7&online-root=off&script=/e2e/click_speed.zscript`, log);
    console.log(`browser e2e: first game played to its result (${Date.now() - started} ms)`);
    await page.evaluate(() => new Promise((done) => {
      if (!window.zorvaneSaving) done();
      window.addEventListener('zorvane-saved', () => done(), { once: true });
    }));

    log.length = 0;
    await runPage(page, `${base}?online-root=off&script=/e2e/web/continue_by_touch.zscript`, log,
      async () => {
        const at = await settledCenter(page, 'Canvas/UIRoot/TitlePanel/Continue');
        await page.touchscreen.tap(at.x, at.y);
      });
    console.log('browser e2e: after a reload, continue by touch and the kept best score');

    log.length = 0;
    await runPage(page, `${base}?script=/e2e/web/notice.zscript`, log);
    if (!fetched.some((u) => u.endsWith('/online/game_notice.json')))
      throw new Error('the notice document was not fetched over HTTP');
    console.log('browser e2e: the notice arrived through fetch');
  } finally {
    if (browser) await browser.close();
    if (server) server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

let base;
main().then(() => process.exit(0), (e) => {
  console.error(`browser e2e: ${e.message}`);
  process.exit(1);
});
