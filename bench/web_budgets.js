// The browser version's budgets, measured the way a player meets them: the page served by
// the project's own server on loopback and played in headless Chromium (run by hand, after
// `scripts/web --build-only`):
//   node bench/web_budgets.js [SITE_DIR] [CHROMIUM]
// It prints, against its budget:
//   transfer   the page's files compressed as a host serves them (gzip -9), and raw;
//   first      time from the start of the page's load to the game's first frame (median
//              of three loads, each in a fresh context: nothing cached);
//   fps        frames a second over 5 s of wall time on the level selection and in
//              躲避子弹 (the heaviest level: physics, volleys of bullets, the touch stick);
//   dpr        at devicePixelRatio 1, 2 and 3 the canvas's backing store is its CSS size
//              times the ratio (text drawn at device pixels, not upscaled).
// Exits 1 when a figure misses its budget.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.join(__dirname, '..');
const { chromium } = require(path.join(ROOT, 'web', 'e2e', 'node_modules', 'playwright-core'));
const { findChromium, serve } = require(path.join(ROOT, 'web', 'e2e', 'site_server'));

const BUDGET = {
  transferMB: 8, // wasm + js + data, gzip
  firstFrameMs: 3000,
  fps: 55,
};
const [site = path.join(ROOT, 'build', 'web', 'site'), chromiumPath = findChromium()] =
  process.argv.slice(2);
const TIMEOUT_MS = 300_000;

// Scripts the bench plays: to the level selection, and into 躲避子弹 steering the stick.
const SCRIPTS = {
  'select.zscript': `wait-until-active Canvas/UIRoot/TitlePanel/NewGame 30
tap Canvas/UIRoot/TitlePanel/NewGame
wait-until-active Canvas/UIRoot/TextDialogue/Skip 5
wait 0.4
tap Canvas/UIRoot/TextDialogue/Skip
wait-until-active Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/反应/Header 5
wait 600
quit
`,
  'fly.zscript': `wait-until-active Canvas/UIRoot/TitlePanel/NewGame 30
tap Canvas/UIRoot/TitlePanel/NewGame
wait-until-active Canvas/UIRoot/TextDialogue/Skip 5
wait 0.4
tap Canvas/UIRoot/TextDialogue/Skip
wait-until-active Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/反应/Header 5
tap Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/反应/Header
wait-until-shown 躲避子弹 5
wait 0.5
tap Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/反应/Drawer/Levels/反应3
wait-until-active Canvas/UIRoot/LevelTeach/Card/Play 5
wait 0.4
tap Canvas/UIRoot/LevelTeach/Card/Play
wait-until-active Canvas/UIRoot/uiSpeace/FlyGame/Field/Craft 10
axis Touchpad0 1 0.5 1.5
axis Touchpad0 -1 0 3
axis Touchpad0 0.5 -1 3
axis Touchpad0 1 1 3
wait 600
quit
`,
};


function transfer() {
  const rows = [];
  for (const name of fs.readdirSync(site)) {
    const full = path.join(site, name);
    if (!fs.statSync(full).isFile()) continue;
    const raw = fs.readFileSync(full);
    rows.push({ name, raw: raw.length, gzip: zlib.gzipSync(raw, { level: 9 }).length });
  }
  rows.sort((a, b) => b.gzip - a.gzip);
  return rows;
}

const MB = (bytes) => (bytes / 1048576).toFixed(2);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function newPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 },
    hasTouch: true, ...options });
  const page = await context.newPage();
  return { context, page };
}

async function firstFrame(browser, base) {
  const { context, page } = await newPage(browser);
  try {
    await page.goto(`${base}?seed=1&online-root=off&mute`);
    await page.waitForFunction(() => window.zorvaneFrames > 0 || window.zorvaneFailed, null,
      { timeout: TIMEOUT_MS });
    return await page.evaluate(() => {
      if (window.zorvaneFailed) throw new Error(window.zorvaneFailed);
      // performance.now() counts from the start of the navigation.
      return window.zorvaneFirstFrameAt;
    });
  } finally {
    await context.close();
  }
}

// Frames a second over 5 s once NODE is shown, playing SCRIPT.
async function fps(browser, base, script, node) {
  const { context, page } = await newPage(browser);
  try {
    await page.goto(`${base}?seed=1&online-root=off&mute&script=/bench/${script}`);
    await page.waitForFunction((p) => window.zorvaneStarted &&
      Module.ccall('zorvane_node_window_center', 'string', ['string'], [p]), node,
    { timeout: TIMEOUT_MS, polling: 100 });
    await page.waitForTimeout(1000); // the screen's entry animation ends
    return await page.evaluate(() => new Promise((done) => {
      const from = window.zorvaneFrames;
      const start = performance.now();
      setTimeout(() => done((window.zorvaneFrames - from) * 1000 / (performance.now() - start)),
        5000);
    }));
  } finally {
    await context.close();
  }
}

async function backingStore(browser, base, dpr) {
  const { context, page } = await newPage(browser, { viewport: { width: 390, height: 844 },
    deviceScaleFactor: dpr });
  try {
    await page.goto(`${base}?seed=1&online-root=off&mute`);
    await page.waitForFunction(() => window.zorvaneFrames > 0, null, { timeout: TIMEOUT_MS });
    return await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { css: `${box.width}x${box.height}`, store: `${c.width}x${c.height}`,
        ok: c.width === Math.round(box.width * devicePixelRatio) &&
          c.height === Math.round(box.height * devicePixelRatio) };
    });
  } finally {
    await context.close();
  }
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-web-bench-'));
  let server, browser;
  let missed = 0;
  const verdict = (ok) => { if (!ok) missed += 1; return ok ? 'ok' : 'OVER BUDGET'; };
  try {
    const files = transfer();
    for (const f of files) console.log(`transfer ${f.name.padEnd(18)} ${MB(f.gzip).padStart(7)} MB gzip ${MB(f.raw).padStart(7)} MB raw`);
    const game = files.filter((f) => /^zorvane\.(wasm|js|data|worker\.js)$/.test(f.name));
    const total = game.reduce((sum, f) => sum + f.gzip, 0);
    console.log(`transfer wasm+js+data ${MB(total)} MB gzip (budget ${BUDGET.transferMB} MB): ${verdict(total <= BUDGET.transferMB * 1048576)}`);

    for (const [name, text] of Object.entries(SCRIPTS)) fs.writeFileSync(path.join(scratch, name), text);
    let base;
    ({ server, base } = await serve(site, scratch, `/bench=${scratch}`));
    browser = await chromium.launch({ executablePath: chromiumPath,
      args: ['--disable-gpu', '--no-first-run', '--disable-sync', '--disable-background-networking',
        '--disable-component-update'] });

    const loads = [];
    for (let i = 0; i < 3; i += 1) loads.push(await firstFrame(browser, base));
    const first = median(loads);
    console.log(`first frame ${loads.map((t) => t.toFixed(0)).join(' / ')} ms, median ${first.toFixed(0)} ms (budget ${BUDGET.firstFrameMs} ms): ${verdict(first <= BUDGET.firstFrameMs)}`);

    const select = await fps(browser, base, 'select.zscript',
      'Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/反应/Header');
    console.log(`fps level selection ${select.toFixed(1)} (budget ${BUDGET.fps}): ${verdict(select >= BUDGET.fps)}`);
    const fly = await fps(browser, base, 'fly.zscript', 'Canvas/UIRoot/uiSpeace/FlyGame/Field/Craft');
    console.log(`fps 躲避子弹 ${fly.toFixed(1)} (budget ${BUDGET.fps}): ${verdict(fly >= BUDGET.fps)}`);

    for (const dpr of [1, 2, 3]) {
      const b = await backingStore(browser, base, dpr);
      console.log(`dpr ${dpr}: canvas ${b.css} CSS px, backing store ${b.store}: ${verdict(b.ok)}`);
    }
  } finally {
    if (browser) await browser.close();
    if (server) server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  process.exit(missed ? 1 : 0);
}

main().catch((e) => {
  console.error(`web budgets: ${e.message}`);
  process.exit(2);
});
