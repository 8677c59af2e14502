// The web build played in a real browser: Debian's chromium, headless, driven by puppeteer-core
// (scripts/web-test builds the page and runs this; docs/web.md). It serves build/web/ on a free
// localhost port and, on one fresh browser profile:
//   1. loads the page, waits for the game's first frame and taps "tap to play" with a touch;
//   2. writes a file into the profile and removes it while the flush it asked for runs;
//   3. runs the autoplay bot on levels 1 to 3 (?autoplay=1-3) and reads its per-level lines;
//   4. reloads the page and presses the menu's PLAY (level 4 survived the reload);
//   5. at four window sizes checks that the canvas fills the window's height at the device's
//      pixel ratio, that the picture keeps the game's aspect, and that a tap (or a click on the
//      desktop size) on PLAY presses it;
//   6. measures the frame rate of the game and of an empty page in the same browser.
// Screenshots go to build/web-test/. Any step that does not happen fails the run with its name.
//
// Usage: node tests/web/browser_test.mjs ROOT [--frame-rate]
//   ROOT: the work tree, with build/web/ built; --frame-rate: only the frame-rate figures, with
//   chromium's headless defaults and with the test's flags side by side (scripts/web-fps).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const root = path.resolve(process.argv[2] || '.');
const nodeDir = process.env.SLOWSHOT_WEB_NODE ||
    path.join(process.env.SLOWSHOT_WEB_CACHE || path.join(os.homedir(), '.cache', 'slowshot-web'), 'node');
const puppeteer = createRequire(path.join(nodeDir, 'package.json'))('puppeteer-core');
const outDir = path.join(root, 'build', 'web-test');
const chromium = process.env.SLOWSHOT_CHROMIUM || '/usr/bin/chromium';

// Generous: a loaded 2-core machine runs SwiftShader and the wasm several times slower.
const kLoadMs = 240_000;
const kAutoplayMs = 1_200_000;
const kReactMs = 60_000;

// The flags a person running chromium headless without a GPU uses (docs/web.md, "Frame rate").
const kBrowserFlags = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
                       '--no-default-browser-check', '--mute-audio'];

class Failure extends Error {}
const fail = (what) => { throw new Failure(what); };

// --- the server and the browser, shut down whatever happens -------------------------------------

let server = null, browser = null, userDataDir = null;
async function shutDown() {
  const b = browser; browser = null;
  if (b) await Promise.race([b.close().catch(() => {}), new Promise((r) => setTimeout(r, 10_000))]);
  if (b && b.process() && b.process().exitCode === null) b.process().kill('SIGKILL');
  if (server && server.exitCode === null) server.kill('SIGTERM');
  server = null;
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
  userDataDir = null;
}
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => { shutDown().finally(() => process.exit(130)); });

function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(path.join(root, 'scripts', 'serve-web'), ['0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    const timer = setTimeout(() => reject(new Failure('the server printed no address within 30 s')), 30_000);
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/(http:\/\/127\.0\.0\.1:\d+)\//);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    server.on('exit', (code) => { clearTimeout(timer); reject(new Failure(`the server stopped (exit code ${code})`)); });
  });
}

// --- one page's console, with waits for a line -------------------------------------------------

class Console {
  constructor(page, name) {
    this.lines = [];
    this.waiters = [];
    this.fatal = null;
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => { this.fatal = `${name}: the page threw: ${e.message}`; this.wake(); });
    page.on('crash', () => { this.fatal = `${name}: the page crashed`; this.wake(); });
  }
  add(text) {
    for (const line of String(text).split('\n')) {
      this.lines.push(line);
      if (process.env.SLOWSHOT_WEB_TEST_VERBOSE) console.log('  | ' + line);
      if (/^page: /.test(line)) this.fatal = line;
    }
    this.wake();
  }
  wake() { for (const w of this.waiters.slice()) w(); }
  mark() { return this.lines.length; }
  // The first line from `from` on that matches `re`; fails after `ms` naming `what`.
  waitFor(re, what, ms, from = 0) {
    return new Promise((resolve, reject) => {
      const check = () => {
        if (this.fatal) return done(reject, new Failure(`${what}: ${this.fatal}`));
        const i = this.lines.findIndex((l, k) => k >= from && re.test(l));
        if (i >= 0) done(resolve, { line: this.lines[i], index: i });
      };
      const timer = setTimeout(() => done(reject, new Failure(`${what} did not happen within ${ms / 1000} s`)), ms);
      const done = (f, v) => { clearTimeout(timer); this.waiters = this.waiters.filter((w) => w !== check); f(v); };
      this.waiters.push(check);
      check();
    });
  }
}

// --- what the page shows ----------------------------------------------------------------------

// The canvas: its place on the page (CSS pixels) and its backing store (device pixels).
const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, pw: c.width, ph: c.height,
           iw: innerWidth, ih: innerHeight, dpr: devicePixelRatio };
});

// Pixels of a screenshot, decoded by the page itself (no image library on this side).
async function shotPixels(page, file) {
  const png = await page.screenshot({ path: file, encoding: 'base64', captureBeyondViewport: false });
  if (file) fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    // PLAY's yellow, the page's bar colour (#14161f) and the white of "TAP TO PLAY".
    const isYellow = (i) => d[i] > 220 && d[i + 1] > 140 && d[i + 1] < 220 && d[i + 2] < 90;
    const yellowRows = new Array(c.height).fill(0);
    let white = 0;
    const whiteIn = (x0, y0, x1, y1) => {
      let n = 0;
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) { const i = 4 * (y * c.width + x); if (d[i] > 235 && d[i + 1] > 235 && d[i + 2] > 235) ++n; }
      return n;
    };
    for (let y = 0; y < c.height; ++y)
      for (let x = 0; x < c.width; ++x) if (isYellow(4 * (y * c.width + x))) ++yellowRows[y];
    // PLAY: the tallest run of rows with yellow across a tenth of the picture in its lower half
    // (the level dots are above it), and the columns of that run with yellow in a third of it.
    let play = null;
    for (let y = Math.floor(c.height * 0.5), start = -1; y <= c.height; ++y) {
      const on = y < c.height && yellowRows[y] > c.width * 0.04;
      if (on && start < 0) start = y;
      if (!on && start >= 0) {
        if (!play || y - start > play.y1 - play.y0) play = { y0: start, y1: y };
        start = -1;
      }
    }
    if (play) {
      const cols = new Array(c.width).fill(0);
      for (let y = play.y0; y < play.y1; ++y)
        for (let x = 0; x < c.width; ++x) if (isYellow(4 * (y * c.width + x))) ++cols[x];
      const enough = (play.y1 - play.y0) * 0.3;
      let x0 = 0, x1 = c.width;
      while (x0 < x1 && cols[x0] < enough) ++x0;
      while (x1 > x0 && cols[x1 - 1] < enough) --x1;
      play = x1 > x0 ? { x: (x0 + x1) / 2, y: (play.y0 + play.y1) / 2, w: x1 - x0, h: play.y1 - play.y0 } : null;
    }
    const barColumn = (x) => {
      for (let y = 0; y < c.height; y += 4) {
        const i = 4 * (y * c.width + x);
        if (Math.abs(d[i] - 0x14) > 6 || Math.abs(d[i + 1] - 0x16) > 6 || Math.abs(d[i + 2] - 0x1f) > 6) return false;
      }
      return true;
    };
    let left = 0; while (left < c.width && barColumn(left)) ++left;
    let right = c.width; while (right > left && barColumn(right - 1)) --right;
    // Whites in the middle band of the lower half: the first start's "TAP TO PLAY" and its ring.
    white = whiteIn(left, Math.floor(c.height * 0.55), right, Math.floor(c.height * 0.8));
    return { w: c.width, h: c.height, white, left, right, play };
  }, png);
}

// The game's analytics log (the profile's events.jsonl), read from the page's file system.
const levelStarts = (page, level) => page.evaluate((name) => {
  try {
    const text = FS.readFile('/profile/analytics/events.jsonl', { encoding: 'utf8' });
    return text.split('\n').filter((l) => l.includes(`"name":"${name}"`)).length;
  } catch (e) { return 0; }
}, `Lv_${level}_Start`);

async function waitUntil(what, ms, probe) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) fail(`${what} did not happen within ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

// --- the steps ----------------------------------------------------------------------------------

async function openPage(url, viewport, name, b = browser) {
  const page = await b.newPage();
  await page.setViewport(viewport);
  const log = new Console(page, name);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: kLoadMs });
  return { page, log };
}

async function firstFrame(log, what) {
  await log.waitFor(/^frame loop: first frame$/, `${what}: the game's first frame`, kLoadMs);
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function firstStart(base) {
  const { page, log } = await openPage(`${base}/slowshot.html`, phone, 'first start');
  await firstFrame(log, 'first start');
  // "TAP TO PLAY" is drawn once the level's first frames are in.
  const before = await waitUntil('first start: "TAP TO PLAY" on the screen', kReactMs, async () => {
    const px = await shotPixels(page, path.join(outDir, 'first-start.png'));
    return px.white > px.w * px.h * 0.01 ? px : null;
  });
  const box = await canvasBox(page);
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h * 0.7);
  const after = await waitUntil('first start: the tap on "TAP TO PLAY" starting the level', kReactMs, async () => {
    const px = await shotPixels(page, path.join(outDir, 'first-start-tapped.png'));
    return px.white < before.white * 0.25 ? px : null;
  });
  console.log(`web-test: first start: a touch tap started level 1 (prompt's white pixels ${before.white} -> ${after.white})`);
  return page;
}

// A file the game removes while a flush runs must not fail that flush (web/shell.html).
async function flushWithRemovedFile(page) {
  const log = new Console(page, 'flush');
  await waitUntil('flush: the profile idle between flushes', kReactMs,
                  () => page.evaluate(() => !Module.slowshotFlushPending()));
  const from = log.mark();
  await page.evaluate(() => {
    FS.writeFile('/profile/flush-check', 'a file the game removes while its flush runs');
    Module.slowshotFlush();
    FS.unlink('/profile/flush-check');
  });
  const { line } = await log.waitFor(/^profile: (saved|cannot write)/, 'flush: the flush of a changed profile', kReactMs, from);
  if (!/saved/.test(line)) fail(`flush: a file removed during a flush failed it: "${line}"`);
  console.log('web-test: flush: a file removed during a flush leaves it whole');
}

async function autoplay(page, base) {
  const log = new Console(page, 'autoplay');
  const t0 = Date.now();
  await page.goto(`${base}/slowshot.html?autoplay=1-3`, { waitUntil: 'domcontentloaded', timeout: kLoadMs });
  for (let level = 1; level <= 3; ++level) {
    const { line } = await log.waitFor(new RegExp(`^level ${level} (won|FAILED)`), `autoplay: the line of level ${level}`, kAutoplayMs);
    if (!/ won/.test(line)) fail(`autoplay: ${line}`);
    console.log('web-test: ' + line);
  }
  // The last save's flush has to reach IndexedDB before the reload.
  await waitUntil('autoplay: the profile\'s last flush', kReactMs,
                  () => page.evaluate(() => Module.slowshotFlushPending && !Module.slowshotFlushPending()));
  const failed = log.lines.filter((l) => /cannot write the profile/.test(l));
  if (failed.length) fail(`autoplay: ${failed[0]}`);
  console.log(`web-test: autoplay: levels 1 to 3 won in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
}

// Presses PLAY where the picture shows it, with a touch or (on a page without touch) a mouse
// click; the game logs "Lv_4_Start" when level 4 starts.
async function pressPlay(page, what, shot, touch = true) {
  const px = await waitUntil(`${what}: the menu's PLAY on the screen`, kReactMs, async () => {
    const p = await shotPixels(page, shot);
    return p.play ? p : null;
  });
  const play = px.play;
  const dpr = px.w / (await canvasBox(page)).iw;
  const starts = await levelStarts(page, 4);
  if (touch) await page.touchscreen.tap(play.x / dpr, play.y / dpr);
  else await page.mouse.click(play.x / dpr, play.y / dpr);
  await waitUntil(`${what}: level 4 starting from a ${touch ? 'tap' : 'click'} on PLAY at (${(play.x / dpr).toFixed(0)}, ${(play.y / dpr).toFixed(0)})`,
                  kReactMs, async () => (await levelStarts(page, 4)) > starts);
  return { px, play, dpr };
}

// The page opened again without the bot, as a player comes back to it.
async function reload(page, base) {
  const log = new Console(page, 'reload');
  await page.goto(`${base}/slowshot.html`, { waitUntil: 'domcontentloaded', timeout: kLoadMs });
  await firstFrame(log, 'reload');
  await pressPlay(page, 'reload (the menu offering level 4)', path.join(outDir, 'menu-level-4.png'));
  console.log('web-test: reload: the menu offered level 4 and a tap on PLAY started it');
}

// Each size: the canvas fills the window at the pixel ratio, the picture keeps the game's
// aspect (9:16 at most as wide, with bars at the sides), and a tap on PLAY presses it.
const kSizes = [
  { name: 'phone-390x844-dpr3', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone-360x640-dpr2', width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'landscape-844x390-dpr3', width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'desktop-1280x800-dpr1', width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
];

async function sizes(base) {
  for (const size of kSizes) {
    const what = `size ${size.name}`;
    const { page, log } = await openPage(`${base}/slowshot.html`, size, what);
    await firstFrame(log, what);
    const { px, play } = await pressPlay(page, what, path.join(outDir, `size-${size.name}.png`), size.hasTouch);
    const box = await canvasBox(page);
    const picture = { w: (px.right - px.left) / box.dpr, h: px.h / box.dpr };
    if (Math.round(box.pw) !== Math.round(box.w * box.dpr) || Math.round(box.ph) !== Math.round(box.h * box.dpr))
      fail(`${what}: the canvas's pixels ${box.pw}x${box.ph} are not its size ${box.w}x${box.h} at pixel ratio ${box.dpr}`);
    if (box.h !== box.ih || box.w > box.iw)
      fail(`${what}: the canvas (${box.w}x${box.h}) does not fill the window's height (${box.iw}x${box.ih})`);
    if (picture.w > picture.h * 9 / 16 + 2)
      fail(`${what}: the picture (${picture.w.toFixed(0)}x${picture.h.toFixed(0)}) is wider than the game's 9:16`);
    console.log(`web-test: ${what}: canvas ${box.w}x${box.h} at ${box.x},${box.y} (${box.pw}x${box.ph} pixels), ` +
                `picture ${picture.w.toFixed(0)}x${picture.h.toFixed(0)}, PLAY ${size.hasTouch ? 'tapped' : 'clicked'} at ` +
                `(${(play.x / box.dpr).toFixed(0)}, ${(play.y / box.dpr).toFixed(0)})`);
    await page.close();
  }
}

// The page's animation-frame rate over `ms`. With `clear`, a WebGL canvas filling the page at
// its pixel ratio is cleared every frame: what presenting a frame costs with no game in it.
const rafRate = (page, ms, clear = false) => page.evaluate((ms, clear) => new Promise((resolve) => {
  let g = null;
  if (clear) {
    const c = document.createElement('canvas');
    c.style.cssText = 'position:fixed;inset:0;width:100vw;height:100vh';
    c.width = innerWidth * devicePixelRatio;
    c.height = innerHeight * devicePixelRatio;
    document.body.appendChild(c);
    g = c.getContext('webgl2');
  }
  let n = 0, first = 0;
  const tick = (t) => {
    if (!first) first = t;
    if (t - first >= ms) return resolve((n / ((t - first) / 1000)).toFixed(1));
    if (g) { g.clearColor(n % 2, 0.2, 0.3, 1); g.clear(g.COLOR_BUFFER_BIT); }
    ++n;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}), ms, clear);

// Frames per second in `b` at 390x844 and pixel ratio `dpr`: an empty page, a cleared WebGL
// canvas of the same size, and the game's menu (the browser's frames, and the game's own line).
async function frameRate(b, base, dpr = 3) {
  const viewport = { ...phone, deviceScaleFactor: dpr };
  const empty = await b.newPage();
  await empty.setViewport(viewport);
  await empty.setContent('<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">' +
                         '<body style="margin:0;background:#14161f"></body>');
  const control = await rafRate(empty, 5000);
  const cleared = await rafRate(empty, 5000, true);
  await empty.close();
  const { page, log } = await openPage(`${base}/slowshot.html`, viewport, 'frame rate', b);
  await firstFrame(log, 'frame rate');
  // The game's first window of frames includes its start (the level's loading frames); the
  // figures are taken after it, in the steady state.
  const start = await log.waitFor(/^frame time: /, 'frame rate: the game\'s first frame-time line', kLoadMs);
  const game = await rafRate(page, 5000);
  const steady = await log.waitFor(/^frame time: /, 'frame rate: the game\'s second frame-time line', kLoadMs,
                                   start.index + 1);
  await page.close();
  return `at pixel ratio ${dpr}: empty page ${control} fps, a cleared WebGL canvas of ${390 * dpr}x${844 * dpr} ` +
         `pixels ${cleared} fps, the game ${game} fps; the game says "${steady.line}" ` +
         `(its first window, with the start: "${start.line.replace(/^frame time: /, '')}")`;
}

// scripts/web-fps: the figures with chromium's own headless defaults and with the test's flags.
async function compareFrameRates(base) {
  const noSandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  for (const [name, flags] of [['chromium\'s defaults', ['--enable-unsafe-swiftshader']], ['the test\'s flags', kBrowserFlags]]) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'slowshot-web-fps-'));
    const b = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: dir,
                                       args: [...flags, ...noSandbox], protocolTimeout: kAutoplayMs });
    try {
      for (const dpr of [3, 1]) console.log(`web-fps: ${name} (${flags.join(' ')}) ${await frameRate(b, base, dpr)}`);
    } finally {
      await b.close().catch(() => {});
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (!fs.existsSync(path.join(root, 'build', 'web', 'slowshot.html'))) fail('no web build in build/web (scripts/build-web)');
  const t0 = Date.now();
  const base = await startServer();
  if (process.argv.includes('--frame-rate')) return compareFrameRates(base);
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'slowshot-web-test-'));
  const args = [...kBrowserFlags, ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args,
                                     protocolTimeout: kAutoplayMs + 60_000 });
  console.log(`web-test: ${await browser.version()} on ${base}`);
  const page = await firstStart(base);
  await flushWithRemovedFile(page);
  await autoplay(page, base);
  await reload(page, base);
  await page.close();
  await sizes(base);
  console.log(`web-test: frame rate: ${await frameRate(browser, base)}`);
  console.log(`web-test: passed in ${((Date.now() - t0) / 1000).toFixed(1)} s; screenshots in ${path.relative(root, outDir)}/`);
}

try {
  await main();
  await shutDown();
} catch (e) {
  await shutDown();
  console.error(`web-test: FAILED: ${e instanceof Failure ? e.message : e.stack || e}`);
  process.exit(1);
}
