// The page around the game: every scene of the build list starts and draws in it; the test
// hooks leave the page's frames running; the fullscreen button works; a run
// pauses when the tab is hidden and shows its pause menu when the tab comes back; the game's
// quit leaves the page with a way to start again; the page fills the window and follows a
// resize; the sound notice shows until the browser lets the page play sound.

'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.cjs');

const file = web.setUpFile('page');

test('every scene of the build list starts and draws in the page', async () => {
  await web.withBrowser(path.join(file.dir, 'scenes'), async (browser) => {
    const first = await web.openGame(browser, file.server.url);
    const scenes = await first.evaluate(() => window.alley.scenes());
    assert.ok(scenes.length > 10 && scenes.includes('Title'), `the build list: ${scenes}`);
    await first.close();
    for (const name of scenes) {
      const page = await web.openGame(browser, file.server.url, web.desktop, `?scene=${encodeURIComponent(name)}`);
      const warnings = [];
      page.on('console', (m) => { if (m.text().startsWith('WebGL')) warnings.push(m.text()); });
      // A second of the scene's frames; then it still answers, and drew no GL error.
      const outcome = await page.evaluate(() => window.alley.script('wait 1\ndump'));
      assert.ok(outcome.ok, `${name}: ${outcome.message}`);
      assert.ok(outcome.dumps[0].scene.length > 0, `${name}: no scene is active`);
      assert.deepEqual(page.alleyErrors, [], name);
      assert.deepEqual(warnings, [], name);
      await page.close();
    }
  });
});

test('dumps polled without a pause leave the page\'s own frames running', async () => {
  await web.withBrowser(path.join(file.dir, 'polled'), async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    // Nothing is drawn before the first frame; the page's frames must come between dumps.
    const until = Date.now() + 10000;
    let d;
    do {
      d = await web.dump(page);
    } while (d.texts.length === 0 && Date.now() < until);
    assert.ok(d.texts.length > 0, 'no frame ran between the dumps');
  });
});

test('a run pauses while the tab is hidden', async () => {
  await web.withBrowser(path.join(file.dir, 'hidden'), async (browser) => {
    const page = await web.openGame(browser, file.server.url, web.desktop, '?scene=main');
    await web.script(page, 'wait-for state Loadout 10\nwait-for text "Run!" 5\ntap "Run!"\nwait-for state Game 5\nwait 1');
    const hidden = (state) => page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', {value: s, configurable: true});
      Object.defineProperty(document, 'hidden', {value: s === 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await hidden('hidden');
    await new Promise((r) => setTimeout(r, 300));
    await hidden('visible');
    await web.script(page, 'wait 0.2\nexpect text "Paused"\nexpect text "Resume"\ntap "Resume"\nwait 0.3\nexpect no text "Paused"');
  });
});

test('quitting leaves the page with a way to start again', async () => {
  await web.withBrowser(path.join(file.dir, 'quit'), async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    await web.script(page, 'wait-for scene Title 10\nwait 0.1\ntap "Accept"\nwait 0.2\ntap "Quit"\nwait 0.1');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display === 'flex',
                               {timeout: 5000});
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 30000});
    await web.script(page, 'wait-for scene Title 10\nwait 0.1\nexpect text "Play"');
  });
});

test('the game fills the window and follows a resize', async () => {
  await web.withBrowser(path.join(file.dir, 'resize'), async (browser) => {
    const page = await web.openGame(browser, file.server.url, web.desktop);
    const sizes = [];
    for (const v of [web.desktop, {width: 600, height: 900, deviceScaleFactor: 1}]) {
      await page.setViewport(v);
      await web.script(page, 'wait 0.2');
      const d = await web.dump(page);
      const canvas = await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
      sizes.push(canvas);
      // The title's buttons are laid out inside the new screen.
      const play = d.texts.find((t) => t.text === 'Play' || t.text === 'Accept');
      assert.ok(play && play.rect[0] + play.rect[2] <= v.width && play.rect[1] + play.rect[3] <= v.height,
                `${JSON.stringify(play)} inside ${v.width}x${v.height}`);
    }
    assert.deepEqual(sizes, [[1280, 720], [600, 900]]);
  });
});

test('the fullscreen button puts the game in fullscreen', async () => {
  await web.withBrowser(path.join(file.dir, 'fullscreen'), async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement, {timeout: 5000});
    await web.script(page, 'wait-for scene Title 10\nwait 0.2\nexpect text "Accept"');
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
  });
});

test('the page says that sound waits for the first tap or key, until it starts', async () => {
  await web.withBrowser(path.join(file.dir, 'sound'), async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    const notice = () => page.evaluate(() => getComputedStyle(document.getElementById('sound')).display);
    // Headless chromium lets any page play sound; a player's browser holds the page's sound
    // back until the first tap or key, as this does.
    await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext, {timeout: 5000});
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    await page.waitForFunction(() => getComputedStyle(document.getElementById('sound')).display === 'block',
                               {timeout: 5000});
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('sound')).display === 'none',
                               {timeout: 5000});
    assert.equal(await notice(), 'none');
    assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'running');
  });
});
