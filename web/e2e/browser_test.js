// End to end in a real browser: headless Chromium plays the browser version served by
// the project's own server on loopback.
//   1. a first game through an automation script the desktop build runs too
//      (tests/e2e/click_speed.zscript): title, dialogue, a level played to its result;
//   2. the page reloaded: progress is still there (continue is offered), a finger's tap
//      on 继续 (a touch event through the browser) reaches the game, and the level
//      selection shows the best score;
//   3. a fresh page with the online documents: the notice arrives over HTTP (fetch);
//   4. in a browser that keeps sound back until a gesture, as players' browsers do: the
//      sound waits, suspended, and runs from the first tap on;
//   5. the final report (saves of fifteen levels put into IndexedDB): a finger's taps on
//      复制, 截图 and 分享 put the share text on the clipboard and download the screenshot
//      and the share card, each from inside the tap's own event; where the browser has a
//      share sheet that takes files, 分享 hands it the text and the card;
//   6. 滑动速度, 旋转速度 and 躲避子弹 played with one and two fingers (touch points sent
//      through the browser's own touch input): a second finger never breaks the first's.
// usage: node browser_test.js SITE_DIR E2E_DIR [CHROMIUM]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { findChromium, serve } = require('./site_server');

const [site, e2eDir, chromiumPath = findChromium()] = process.argv.slice(2);
const STEP_TIMEOUT_MS = 300_000;
const DATA = '/zorvane/data/zorvane';


// The page is looked at through the browser's protocol as a plain script: playwright's own
// evaluation counts as a gesture of the player's (user activation), which would let sound
// start and the clipboard be written without any tap.
const sessions = new WeakMap();
async function quiet(page, fn, arg = null) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(${JSON.stringify(arg)})`, awaitPromise: true, returnByValue: true });
  if (exceptionDetails)
    throw new Error(exceptionDetails.exception ? exceptionDetails.exception.description
      : exceptionDetails.text);
  return result.value;
}

// Until FN(ARG) is true in the page; looks again every 50 ms (a page being replaced
// answers nothing meanwhile).
async function quietUntil(page, fn, arg = null) {
  const deadline = Date.now() + STEP_TIMEOUT_MS;
  for (;;) {
    const value = await quiet(page, fn, arg).catch(() => undefined);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`the page never came to ${fn}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Opens the page and waits until the game's script has ended; returns its exit code.
async function runPage(page, url, log, whileRunning) {
  await page.goto(url);
  await quietUntil(page, () => window.zorvaneStarted || window.zorvaneFailed, null,
    { timeout: STEP_TIMEOUT_MS });
  const failed = await quiet(page, () => window.zorvaneFailed);
  if (failed) throw new Error(`the page did not start: ${failed}`);
  if (whileRunning) await whileRunning();
  await quietUntil(page, () => window.zorvaneExitCode !== undefined, null,
    { timeout: STEP_TIMEOUT_MS });
  const code = await quiet(page, () => window.zorvaneExitCode);
  if (code !== 0) throw new Error(`${url} ended with ${code}:\n${log.join('\n')}`);
}

// Where the game has a node, in the page's CSS pixels, once it is shown and has stopped
// moving (the same place on two looks a frame apart).
async function settledCenter(page, nodePath) {
  await quietUntil(page, () => window.zorvaneStarted === true);
  let last = '';
  const deadline = Date.now() + STEP_TIMEOUT_MS;
  while (Date.now() < deadline) {
    const at = await quiet(page, (p) => Module.ccall('zorvane_node_window_center', 'string',
      ['string'], [p]), nodePath);
    if (at && at === last) {
      const [x, y] = at.split(' ').map(Number);
      const dpr = await quiet(page, () => window.devicePixelRatio);
      return { x: x / dpr, y: y / dpr };
    }
    last = at;
    await page.waitForTimeout(50);
  }
  throw new Error(`${nodePath} never settled on the screen`);
}

// The size of a PNG from its header.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b))
    throw new Error('not a PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// Taps the node with a finger once it has settled, takes taps and no tip covers the screen.
async function fingerTap(page, nodePath) {
  await quietUntil(page, () => !Module.ccall('zorvane_node_window_center', 'string',
    ['string'], ['Canvas/UIRoot/TipsPanel/Box']), null, { timeout: STEP_TIMEOUT_MS });
  const at = await settledCenter(page, nodePath);
  await quietUntil(page, (p) => Module.ccall('zorvane_node_takes_taps', 'number', ['string'], [p]),
    nodePath);
  await page.touchscreen.tap(at.x, at.y);
}

async function expectDownload(page, nodePath, name, size) {
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: STEP_TIMEOUT_MS }),
    fingerTap(page, nodePath),
  ]);
  if (download.suggestedFilename() !== name)
    throw new Error(`${nodePath} downloaded ${download.suggestedFilename()}, not ${name}`);
  const got = pngSize(fs.readFileSync(await download.path()));
  if (got.width !== size.width || got.height !== size.height)
    throw new Error(`${name} is ${got.width}x${got.height}, not ${size.width}x${size.height}`);
}

// Step 4, in a browser of its own that keeps sound from starting before a gesture, as a
// player's does: the sound contexts wait, suspended, and the first tap starts them.
async function soundAfterTheFirstTap(args) {
  const strict = await chromium.launch({ executablePath: chromiumPath, ignoreDefaultArgs:
    ['--autoplay-policy=no-user-gesture-required'], args: [...args.filter((a) =>
    !a.startsWith('--autoplay-policy')), '--autoplay-policy=document-user-activation-required'] });
  try {
    const page = await (await strict.newContext({ viewport: { width: 540, height: 960 },
      hasTouch: true })).newPage();
    await page.goto(`${base}?online-root=off`);
    const newGame = await settledCenter(page, 'Canvas/UIRoot/TitlePanel/NewGame');
    const before = await quiet(page, () => window.zorvaneDevice.audioStates());
    if (!before.length || before.some((state) => state !== 'suspended'))
      throw new Error(`before a gesture the sound should wait, found: ${before.join(', ')}`);
    await page.touchscreen.tap(newGame.x, newGame.y);
    await quietUntil(page, () => window.zorvaneDevice.audioStates().every(
      (state) => state === 'running'));
    await settledCenter(page, 'Canvas/UIRoot/TextDialogue/Skip');
  } finally {
    await strict.close();
  }
  console.log('browser e2e: the sound waited for the first tap and started with it');
}

// Step 5: the report's copy, screenshot and share in a context of its own, with the
// clipboard allowed as a player allows it.
async function shareTheReport(browser, scratch) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 },
    hasTouch: true, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  // Which event the page was handling when the game wrote the clipboard or shared.
  await context.addInitScript(() => {
    window.zorvaneCopiedIn = [];
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (text) => {
      window.zorvaneCopiedIn.push(window.event ? window.event.type : 'no event');
      return write(text);
    };
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  try {
    // The saves of fifteen played levels, written into the page's IndexedDB.
    const data = path.join(scratch, 'report-data');
    const setup = spawn('python3', [path.join(e2eDir, 'report.setup.py'), data], { stdio: 'inherit' });
    if (await new Promise((done) => setup.on('exit', done)) !== 0)
      throw new Error('report.setup.py failed');
    const files = fs.readdirSync(path.join(data, 'File')).map((name) =>
      [name, fs.readFileSync(path.join(data, 'File', name), 'utf8')]);
    await runPage(page, `${base}?online-root=off&script=/e2e/web/quit.zscript`, log);
    await quiet(page, ([dir, files]) => new Promise((done, fail) => {
      FS.mkdirTree(dir);
      for (const [name, text] of files) FS.writeFile(`${dir}/${name}`, text);
      FS.syncfs(false, (err) => (err ? fail(err) : done()));
    }), [`${DATA}/File`, files]);

    log.length = 0;
    await runPage(page, `${base}?online-root=off&script=/e2e/web/share.zscript`, log, async () => {
      await fingerTap(page, 'Canvas/UIRoot/EndPanel/Summary/Copy');
      await quietUntil(page, async () => (await navigator.clipboard.readText())
        .startsWith('我在<Zorvane>app中获得的称号'), null, { timeout: STEP_TIMEOUT_MS, polling: 100 });
      const copied = await quiet(page, () => navigator.clipboard.readText());
      if (!copied.includes('感知超越全球97%'))
        throw new Error(`the clipboard holds another text:\n${copied}`);

      const size = await quiet(page, () => ({ width: Module.canvas.width,
        height: Module.canvas.height }));
      await expectDownload(page, 'Canvas/UIRoot/EndPanel/Summary/ScreenShot', 'test.png', size);
      // Emptied by the test itself, which is no tap of the game's.
      await quiet(page, async () => {
        await navigator.clipboard.writeText('');
        window.zorvaneCopiedIn.pop();
      });
      await expectDownload(page, 'Canvas/UIRoot/EndPanel/Summary/Share', 'share_card.png',
        { width: 1080, height: 1350 });
      const sharedText = await quiet(page, () => navigator.clipboard.readText());
      if (!sharedText.startsWith('我在<Zorvane>app中获得的称号'))
        throw new Error(`sharing without a share sheet left on the clipboard:\n${sharedText}`);

      // A browser whose share sheet takes files (a phone's) is handed the text and the card.
      await quiet(page, () => {
        navigator.canShare = (data) => Array.isArray(data.files);
        navigator.share = async (data) => {
          const card = data.files[0];
          window.zorvaneShared = { in: window.event ? window.event.type : 'no event',
            title: data.title, text: data.text, name: card.name, type: card.type,
            bytes: Array.from(new Uint8Array(await card.arrayBuffer()).slice(0, 24)) };
        };
      });
      await fingerTap(page, 'Canvas/UIRoot/EndPanel/Summary/Share');
      await quietUntil(page, () => window.zorvaneShared, null, { timeout: STEP_TIMEOUT_MS });
      const shared = await quiet(page, () => window.zorvaneShared);
      const card = pngSize(Buffer.from(shared.bytes));
      if (shared.in !== 'touchend' || shared.title !== '分享你的傲人属性!' ||
          !shared.text.includes('感知超越全球97%') || shared.name !== 'share_card.png' ||
          shared.type !== 'image/png' || card.width !== 1080 || card.height !== 1350)
        throw new Error(`the share sheet was handed ${JSON.stringify(shared)}`);

      const copiedIn = await quiet(page, () => window.zorvaneCopiedIn);
      if (copiedIn.length !== 2 || copiedIn.some((type) => type !== 'touchend'))
        throw new Error(`the clipboard was written outside the taps: ${copiedIn.join(', ')}`);
      await fingerTap(page, 'Canvas/UIRoot/EndPanel/Summary/Back');
    });
    console.log('browser e2e: the report copied, downloaded its screenshot and card, and shared');
  } finally {
    await context.close();
  }
}

// The page's game reads a node's text; "" while it is not shown.
function nodeText(page, nodePath) {
  return quiet(page, (p) => Module.ccall('zorvane_node_text', 'string', ['string'], [p]),
    nodePath);
}

async function waitForText(page, nodePath, text) {
  await quietUntil(page, ([p, t]) => Module.ccall('zorvane_node_text', 'string', ['string'],
    [p]) === t, [nodePath, text], { timeout: STEP_TIMEOUT_MS, polling: 50 }).catch(async () => {
    throw new Error(`${nodePath} shows "${await nodeText(page, nodePath)}", not "${text}"`);
  });
}

// Until the game has drawn two more frames: what was sent before has been handled.
function nextFrames(page) {
  return quiet(page, () => new Promise((done) => {
    const from = window.zorvaneFrames;
    const look = () => (window.zorvaneFrames >= from + 2 ? done() : requestAnimationFrame(look));
    look();
  }));
}

// Fingers on the page's touch screen, each by its own id, sent as the browser's touch input
// (the list of points down after each change).
class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map();
  }

  async send(type) {
    const touchPoints = [...this.down].map(([id, at]) => ({ id, x: at.x, y: at.y }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await nextFrames(this.page);
  }

  async put(id, at) {
    this.down.set(id, at);
    await this.send('touchStart');
  }

  async move(id, at) {
    this.down.set(id, at);
    await this.send('touchMove');
  }

  // A finger that leaves while others stay is the one missing from the next list.
  async lift(id) {
    this.down.delete(id);
    await this.send(this.down.size ? 'touchMove' : 'touchEnd');
  }

  async slide(id, from, to, steps = 6) {
    await this.put(id, from);
    await this.moveAlong(id, from, to, steps);
  }

  async moveAlong(id, from, to, steps = 6) {
    for (let i = 1; i <= steps; i += 1)
      await this.move(id, { x: from.x + (to.x - from.x) * i / steps,
        y: from.y + (to.y - from.y) * i / steps });
  }
}

async function playLevel(browser, script, play) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  try {
    await runPage(page, `${base}?seed=3&online-root=off&script=/e2e/web/${script}`, log, async () => {
      await play(page, new Fingers(page, await context.newCDPSession(page)));
    });
  } finally {
    await context.close();
  }
}

// Step 6.
async function playWithFingers(browser) {
  const slip = 'Canvas/UIRoot/uiSpeace/SlipSpeed';
  await playLevel(browser, 'touch_slip_speed.zscript', async (page, fingers) => {
    const left = await settledCenter(page, `${slip}/LeftPad`);
    const right = await settledCenter(page, `${slip}/RightPad`);
    const down = (at, id) => fingers.moveAlong(id, at, { x: at.x, y: at.y + 200 });
    const score = `${slip}/CommonGameUI/TopBar/Bar/Stats/Score/Content/Value`;
    const above = (at) => ({ x: at.x, y: at.y - 100 });
    await waitForText(page, score, '0');
    await fingers.put(0, above(left));
    await fingers.slide(1, above(right), { x: right.x, y: right.y + 100 });
    await fingers.lift(1);
    await waitForText(page, score, '0');
    await down(above(left), 0);
    await waitForText(page, score, '1');
    await fingers.move(0, above(left));
    await fingers.slide(1, above(right), { x: right.x, y: right.y + 100 });
    await waitForText(page, score, '2');
    await fingers.lift(1);
    await down(above(left), 0);
    await waitForText(page, score, '3');
    await fingers.lift(0);
    await fingerTap(page, `${slip}/CommonGameUI/TopBar/Bar/Close`);
  });
  console.log('browser e2e: 滑动速度 played with two fingers');

  const rotate = 'Canvas/UIRoot/uiSpeace/RotateSpeed';
  await playLevel(browser, 'touch_rotate_speed.zscript', async (page, fingers) => {
    const centre = await settledCenter(page, `${rotate}/Ring/Dial`);
    const top = await settledCenter(page, `${rotate}/Ring/Marks/Top`);
    const r = centre.y - top.y;
    // Degrees clockwise from the top, on the ring.
    const at = (degrees) => ({ x: centre.x + r * Math.sin(degrees * Math.PI / 180),
      y: centre.y - r * Math.cos(degrees * Math.PI / 180) });
    const score = `${rotate}/CommonGameUI/TopBar/Bar/Stats/Score/Content/Value`;
    await waitForText(page, score, '0');
    await fingers.put(0, at(0));
    for (let a = 20; a <= 2 * 360 + 40; a += 20) {
      await fingers.move(0, at(a));
      // Halfway round the first turn a second finger drags across the far side.
      if (a === 100) await fingers.slide(1, at(a + 180), at(a + 120), 3);
      if (a === 160) await fingers.lift(1);
    }
    await waitForText(page, score, '2');
    await fingers.lift(0);
    await fingerTap(page, `${rotate}/CommonGameUI/TopBar/Bar/Close`);
  });
  console.log('browser e2e: 旋转速度 played with two fingers');

  const fly = 'Canvas/UIRoot/uiSpeace/FlyGame';
  await playLevel(browser, 'touch_fly_game.zscript', async (page, fingers) => {
    const stick = await settledCenter(page, `${fly}/Stick`);
    const craft = await settledCenter(page, `${fly}/Field/Craft`);
    const knobX = async () => (await quiet(page, (p) => Module.ccall('zorvane_node_window_center',
      'string', ['string'], [p]), `${fly}/Stick/Knob`)).split(' ').map(Number)[0] /
      (await quiet(page, () => devicePixelRatio));
    const craftX = async () => (await quiet(page, (p) => Module.ccall(
      'zorvane_node_window_center', 'string', ['string'], [p]), `${fly}/Field/Craft`))
      .split(' ').map(Number)[0] / (await quiet(page, () => devicePixelRatio));
    await fingers.slide(0, stick, { x: stick.x + 80, y: stick.y }, 4);
    const deadline = Date.now() + STEP_TIMEOUT_MS;
    while ((await craftX()) < craft.x + 20) {
      if (Date.now() > deadline) throw new Error('the craft did not follow the stick');
      await nextFrames(page);
    }
    // A second finger taps the field; the first still holds the stick to the right.
    await fingers.put(1, { x: craft.x - 150, y: craft.y - 200 });
    await fingers.lift(1);
    if ((await knobX()) < stick.x + 20)
      throw new Error('a second finger let go of the stick');
    const right = await craftX();
    await fingers.moveAlong(0, { x: stick.x + 80, y: stick.y }, { x: stick.x - 80, y: stick.y }, 4);
    while ((await craftX()) > right - 20) {
      if (Date.now() > deadline) throw new Error('the craft did not turn with the stick');
      await nextFrames(page);
    }
    await fingers.lift(0);
    await fingerTap(page, `${fly}/CommonGameUI/TopBar/Bar/Close`);
  });
  console.log('browser e2e: 躲避子弹 steered with a finger while another tapped');
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-web-e2e-'));
  let server, browser;
  try {
    ({ server, base } = await serve(site, scratch, `/e2e=${e2eDir}`));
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
    await quiet(page, () => new Promise((done) => {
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

    await soundAfterTheFirstTap(args);
    await shareTheReport(browser, scratch);
    await playWithFingers(browser);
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
