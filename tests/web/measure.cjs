// The web build's figures, printed as one JSON object (not a test: nothing here passes or
// fails). Run after scripts/web.sh and a native build:
//
//   NODE_PATH=build-web/node/node_modules node tests/web/measure.cjs [--shots FOLDER] [--seconds S]
//
//   transfer   each file's bytes, gzip -6 (what web-serve.py sends) and gzip -9
//   load       page load to the title's first drawn frame, fresh profile, five times (ms)
//   runner     the title's demo run (the autopilot on the runner, scene "Demo") at 1280x720:
//              the page's frame times (between frames the game ran, ms) and its work per frame
//              (the main loop's callback, ms), median and p99, over S seconds after a warm-up
//   native     the same scene in build/alley-sim --window under Xvfb and Mesa llvmpipe, in the
//              same run: work per frame (its trace) and build/alley-runner's frame rate
//   shots      with --shots: PNGs of the title, the loadout and a run at 1280x720 and 390x844

'use strict';

const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('./support.cjs');

const args = process.argv.slice(2);
const shotsFolder = args.includes('--shots') ? path.resolve(args[args.indexOf('--shots') + 1]) : null;
const seconds = args.includes('--seconds') ? Number(args[args.indexOf('--seconds') + 1]) : 20;

function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return 0;
  return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}
const round = (x) => Math.round(x * 100) / 100;
const summary = (v) => ({median: round(percentile(v, 50)), p99: round(percentile(v, 99)), count: v.length});

function transfer() {
  const out = {};
  let raw = 0, g6 = 0, g9 = 0;
  for (const f of ['index.html', 'alley-runner.js', 'alley-runner.wasm', 'alley-runner.data', 'icon.svg']) {
    const bytes = fs.readFileSync(path.join(web.site, f));
    const a = zlib.gzipSync(bytes, {level: 6}).length, b = zlib.gzipSync(bytes, {level: 9}).length;
    out[f] = {bytes: bytes.length, gzip6: a, gzip9: b};
    raw += bytes.length; g6 += a; g9 += b;
  }
  out.total = {bytes: raw, gzip6: g6, gzip9: g9};
  return out;
}

async function load(server, scratch) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await web.withBrowser(path.join(scratch, `load-${i}`), async (browser) => {
      const page = await browser.newPage();
      await page.setViewport(web.desktop);
      const t0 = Date.now();
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && window.Module.calledRun && window.alley, {timeout: 30000, polling: 10});
      for (;;) {
        const d = await web.dump(page);
        if (d.scene === 'Title' && d.texts.length > 0) break;
        await new Promise((r) => setTimeout(r, 10));
      }
      times.push(Date.now() - t0);
    });
  }
  return {ms: times, median: percentile(times, 50)};
}

async function runner(server, scratch) {
  return web.withBrowser(path.join(scratch, 'runner'), async (browser) => {
    const page = await web.openGame(browser, server.url, web.desktop, '?scene=Demo');
    await new Promise((r) => setTimeout(r, 4000));  // warm-up: the run under way, sounds made
    const samples = await page.evaluate((s) => new Promise((resolve) => {
      const M = window.Module;
      const work = [], starts = [];
      let t0 = 0;
      M.preMainLoop = () => { t0 = performance.now(); };
      // A callback that ran a frame takes milliseconds; one the frame cap passed over, next
      // to nothing.
      M.postMainLoop = () => {
        const d = performance.now() - t0;
        if (d > 0.3) { work.push(d); starts.push(t0); }
      };
      setTimeout(() => {
        M.preMainLoop = M.postMainLoop = null;
        const gaps = [];
        for (let i = 1; i < starts.length; ++i) gaps.push(starts[i] - starts[i - 1]);
        resolve({work, gaps});
      }, s * 1000);
    }), seconds);
    const d = await web.dump(page);
    return {scene: d.scene, frameMs: summary(samples.gaps), workMs: summary(samples.work),
            fps: round(samples.gaps.length / seconds)};
  });
}

function native(scratch) {
  const sim = path.join(web.root, 'build', 'alley-sim');
  const game = path.join(web.root, 'build', 'alley-runner');
  if (!fs.existsSync(sim) || !fs.existsSync(game)) return {missing: 'build/alley-sim or build/alley-runner (build the desktop first)'};
  const trace = path.join(scratch, 'trace.jsonl');
  const env = {...process.env, LIBGL_ALWAYS_SOFTWARE: '1', LP_NUM_THREADS: '2', HOME: scratch};
  const xvfb = ['-a', '-s', '-screen 0 1280x1024x24'];
  spawnSync('xvfb-run', [...xvfb, sim, '--window', '--size', '1280x720', '--scene', 'Demo', '--seconds', String(seconds + 4),
                         '--trace', trace, '--data-dir', path.join(scratch, 'sim-data')], {env, encoding: 'utf8'});
  const work = fs.existsSync(trace) ? fs.readFileSync(trace, 'utf8').trim().split('\n').map((l) => JSON.parse(l))
                                         .filter((f) => f.time >= 4).map((f) => f.workMs) : [];
  const run = spawnSync('xvfb-run', [...xvfb, game, '--size', '1280x720', '--scene', 'Demo', '--seconds', String(seconds)],
                        {env, encoding: 'utf8'});
  const rate = /(\d+) frames in ([\d.]+) s \(([\d.]+) per second\)/.exec(run.stdout || '');
  return {workMs: summary(work), fps: rate ? Number(rate[3]) : null};
}

async function shots(server, scratch) {
  fs.mkdirSync(shotsFolder, {recursive: true});
  const taken = [];
  for (const [label, viewport] of [['1280x720', web.desktop], ['390x844', web.phone]]) {
    await web.withBrowser(path.join(scratch, `shots-${label}`), async (browser) => {
      const page = await web.openGame(browser, server.url, viewport);
      const shot = async (name) => {
        const file = path.join(shotsFolder, `${name}-${label}.png`);
        await page.screenshot({path: file});
        taken.push(file);
      };
      await web.script(page, 'wait-for scene Title 10\nwait 0.5');
      await shot('terms');
      await web.script(page, 'tap "Accept"\nwait 1');
      await shot('title');
      await web.script(page, 'tap "Play"\nwait-for state Loadout 10\nwait-for text "Run!" 5\nwait 1.5');
      await shot('loadout');
      await web.script(page, 'tap "Run!"\nwait-for state Game 5\nwait 3');
      await new Promise((r) => setTimeout(r, 1500));  // the page's own frames
      await shot('run');
    });
  }
  return taken;
}

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'alley-web-measure-'));
  const server = await web.startServer();
  try {
    const result = {chromium: execFileSync(web.chromiumPath(), ['--version'], {encoding: 'utf8'}).trim(),
                    transfer: transfer()};
    const stage = (name) => console.error(`measure: ${name}`);
    stage('load');
    result.load = await load(server, scratch);
    stage('runner');
    result.runner = await runner(server, scratch);
    stage('native');
    result.native = native(scratch);
    if (shotsFolder) {
      stage('shots');
      result.shots = await shots(server, scratch);
    }
    console.log(JSON.stringify(result, null, 2));
  } finally {
    server.stop();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
})();
