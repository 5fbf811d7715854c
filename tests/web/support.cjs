// What the browser tests share: the page served on 127.0.0.1 (scripts/web-serve.py), Debian's
// chromium driven by puppeteer-core (never a downloaded browser), a scratch folder per test
// for its browser profiles, and the page's hooks (window.alley) as the tests call them.
//
// Sections: the scratch folder, the server, the browser, the page.
//
// Settings (environment):
//   ALLEY_CHROMIUM   the browser (default: chromium on PATH, else /usr/bin/chromium)
//   ALLEY_WEB_SITE   the page's folder (default: build-web/site beside this checkout)

'use strict';

const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.ALLEY_WEB_SITE || path.join(root, 'build-web', 'site');

// ---- the scratch folder ----

// A fresh folder under the system's temporary folder, removed by `remove()`.
function scratchFolder(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `alley-web-${name}-`));
  return {dir, remove: () => fs.rmSync(dir, {recursive: true, force: true})};
}

// ---- the server ----

// Serves the page on a free port of 127.0.0.1; resolves with {url, stop}.
function startServer() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    throw new Error(`${site} holds no page: build it with bash scripts/web.sh`);
  }
  const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), '--port', '0', '--quiet',
                                   '--folder', site], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({input: server.stdout});
    server.once('exit', (code) => reject(new Error(`web-serve.py ended (${code}) before it served`)));
    lines.once('line', (url) => {
      server.removeAllListeners('exit');
      resolve({url: url.trim(), stop: () => server.kill()});
    });
  });
}

// ---- the browser ----

function chromiumPath() {
  if (process.env.ALLEY_CHROMIUM) return process.env.ALLEY_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim() || '/usr/bin/chromium';
  } catch {
    return '/usr/bin/chromium';
  }
}

// Headless, with WebGL 2 through the software rasteriser (SwiftShader, the GPU process's
// own), nothing fetched from elsewhere, and a profile of the test's own. Chromium's sandbox
// cannot start as root: only then does it go.
function browserFlags() {
  const flags = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-quic', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions',
    '--mute-audio', '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// Opens a browser on `profile` (a folder; kept between launches, as a player's is).
function launch(profile, extraFlags = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: [...browserFlags(), ...extraFlags],
    protocolTimeout: 240000,
  });
}

// Ends the browser at once, as a crash or a closed laptop would: nothing gets to finish.
async function kill(browser) {
  const child = browser.process();
  const gone = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGKILL');
  await gone;
  try { await browser.disconnect(); } catch { /* already gone */ }
}

// ---- the page ----

const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const desktop = {width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false};

// Opens the page (with `query`, say "?scene=SnakeScene") and waits for the game's first
// frames; resolves with the page. Errors on the page fail the test.
async function openGame(browser, url, viewport = desktop, query = '') {
  const page = await browser.newPage();
  page.alleyErrors = [];
  page.on('pageerror', (e) => page.alleyErrors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && window.Module.calledRun && window.alley, {timeout: 30000});
  return page;
}

// Runs a UI script in the page; fails the test with its line and message unless it passed.
async function script(page, text) {
  const outcome = await page.evaluate((t) => window.alley.script(t), text);
  assert.ok(outcome.ok, `script line ${outcome.line}: ${outcome.message}`);
  return outcome;
}

// The dump of what the page shows (scene, top state, visible texts).
function dump(page) {
  return page.evaluate(() => window.alley.dump());
}

// The visible texts of a dump, for messages and checks.
function texts(d) {
  return d.texts.map((t) => t.text);
}

// Resolves once every write-back of the data folder to IndexedDB has finished.
function writesDone(page) {
  return page.evaluate(() => window.alley.writesDone());
}

// Reads a script of tests/scripts (the desktop's end-to-end scripts), its options line aside.
function desktopScript(name) {
  return fs.readFileSync(path.join(root, 'tests', 'scripts', name), 'utf8');
}

// ---- a test file's set-up ----

// Serves the page for the tests of one file and gives them a scratch folder, both ended
// after the last test: {server (set once the tests start), dir}.
function setUpFile(name) {
  const {before, after} = require('node:test');
  const scratch = scratchFolder(name);
  const file = {server: null, dir: scratch.dir};
  before(async () => { file.server = await startServer(); });
  after(() => {
    if (file.server) file.server.stop();
    scratch.remove();
  });
  return file;
}

// Runs `body(browser)` on a browser of the profile folder `profile`, closed after it.
async function withBrowser(profile, body, extraFlags = []) {
  const browser = await launch(profile, extraFlags);
  try {
    return await body(browser);
  } finally {
    await browser.close().catch(() => {});
  }
}

module.exports = {
  setUpFile, withBrowser,
  root, site, scratchFolder, startServer, launch, kill, browserFlags, chromiumPath, openGame, script, dump, texts,
  writesDone, desktopScript, phone, desktop,
};
