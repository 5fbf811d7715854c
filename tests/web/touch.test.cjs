// The page on a phone (390x844 points, touch only, twice as many pixels as points): taps on
// the menus and a finger's swipes steer the runner, through the browser's own touch events
// (SDL's touch input in the page), with the game running on the browser's frames.

'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.cjs');

const file = web.setUpFile('touch');

// Waits (on the page's own frames) until a visible text contains `text` (and, with
// `button`, is a button that takes a tap); its entry.
async function waitForText(page, text, seconds, button = false) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await web.dump(page);
    const found = last.texts.find((t) => t.text.includes(text) && (!button || (t.button && t.interactable)));
    if (found) return found;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`no visible text "${text}" after ${seconds} s; shown: ${JSON.stringify(web.texts(last))}`);
}

// The centre of a dump rectangle (screen pixels from the top-left) in the page's points.
function centre(rect, ratio) {
  return {x: (rect[0] + rect[2] / 2) / ratio, y: (rect[1] + rect[3] / 2) / ratio};
}

// A finger's tap on a button, held for a few frames as a finger is.
async function tapText(page, text, ratio) {
  const entry = await waitForText(page, text, 10, true);
  const p = centre(entry.rect, ratio);
  await page.touchscreen.touchStart(p.x, p.y);
  await new Promise((r) => setTimeout(r, 80));
  await page.touchscreen.touchEnd();
  await new Promise((r) => setTimeout(r, 200));
}

// One finger from the middle of the screen, `dx`, `dy` points away, over a few moves.
async function swipe(page, dx, dy) {
  const x = web.phone.width / 2, y = web.phone.height / 2;
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 4; ++i) {
    await page.touchscreen.touchMove(x + (dx * i) / 4, y + (dy * i) / 4);
    await new Promise((r) => setTimeout(r, 16));
  }
  await page.touchscreen.touchEnd();
}

test('taps and swipes on a phone steer the runner', async () => {
  await web.withBrowser(path.join(file.dir, 'phone'), async (browser) => {
    const page = await web.openGame(browser, file.server.url, web.phone);
    const ratio = web.phone.deviceScaleFactor;
    const canvas = await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
    assert.deepEqual(canvas, [web.phone.width * ratio, web.phone.height * ratio]);
    await tapText(page, 'Accept', ratio);
    await tapText(page, 'Play', ratio);
    await tapText(page, 'Run!', ratio);
    // The tutorial's lessons wait at their prompt for the swipe they teach.
    await waitForText(page, 'Swipe left or right to change lanes', 60);
    await swipe(page, -120, 0);
    await waitForText(page, 'Passed!', 90);
    await waitForText(page, 'Swipe up to jump', 60);
    await swipe(page, 0, -120);
    await waitForText(page, '1/3', 10);
    assert.deepEqual(page.alleyErrors, []);
  });
});
