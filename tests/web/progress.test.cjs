// The game in its page, played as a player would through the desktop's own scripts, and its
// progress kept in the browser: the page loads to the title; the first-start loop (terms,
// Play, the tutorial, a run to its game over, a name typed, back on the loadout) passes as on
// the desktop; the save survives a reload; a browser killed at each step of a save keeps the
// previous progress or the new one, never less; a damaged save falls back to its backup.
//
// One browser profile is made by the loop and copied for each later test, so each starts
// from the same progress (terms accepted, tutorial done, "Zoe" on the leaderboard, the music
// at 90%).

'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.cjs');

const file = web.setUpFile('progress');
const base = path.join(file.dir, 'base');

// A copy of the base profile for one test.
function profileFromBase(name) {
  const dir = path.join(file.dir, name);
  fs.cpSync(base, dir, {recursive: true});
  return dir;
}

// From the title to the loadout of a save whose tutorial is done.
const toLoadout = `
wait-for scene Title 10
wait 0.1
expect no text "BEFORE YOU PLAY"
tap "Play"
wait-for state Loadout 10
wait-for text "Run!" 5
`;

// The settings popup's music volume, read from the loadout.
async function musicVolume(page) {
  await web.script(page, 'tap "Settings"\nwait 0.2\nexpect text "SETTINGS"');
  const d = await web.dump(page);
  await web.script(page, 'tap "Close"\nwait 0.2');
  const shown = web.texts(d).filter((t) => /^\d+%$/.test(t));
  assert.equal(shown.length, 3, `three volumes in ${JSON.stringify(web.texts(d))}`);
  // Master, music, effects, top to bottom.
  const rows = d.texts.filter((t) => /^\d+%$/.test(t.text)).sort((a, b) => a.rect[1] - b.rect[1]);
  return rows[1].text;
}

async function leaderboardNames(page) {
  await web.script(page, 'tap "Leaderboard"\nwait 0.3');
  const d = await web.dump(page);
  await web.script(page, 'tap "Close"\nwait 0.2');
  return web.texts(d);
}

test('the page loads to the title, and the first-start loop plays through as on the desktop', async () => {
  await web.withBrowser(base, async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    await web.script(page, 'wait-for scene Title 10\nwait 0.1\nexpect text "BEFORE YOU PLAY"\nexpect text "Accept"');
    const shown = await page.evaluate(() => ({
      loading: getComputedStyle(document.getElementById('loading')).display,
      fullscreen: getComputedStyle(document.getElementById('fullscreen')).display,
    }));
    assert.deepEqual(shown, {loading: 'none', fullscreen: 'block'});
    // The desktop's first-start script, line for line.
    await web.script(page, web.desktopScript('first-runs.script'));
    // The music a step down, saved when the settings close.
    await web.script(page, 'tap "Settings"\nwait 0.2\ntap "-" near "Music"\nexpect text "90%"\ntap "Close"\nwait 0.2');
    await web.writesDone(page);
    assert.deepEqual(page.alleyErrors, []);
  });
});

test('the save survives a reload', async () => {
  await web.withBrowser(profileFromBase('reload'), async (browser) => {
    const page = await web.openGame(browser, file.server.url);
    await web.script(page, toLoadout);
    await page.reload();
    await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 30000});
    await web.script(page, toLoadout);
    assert.ok((await leaderboardNames(page)).includes('Zoe'));
    assert.equal(await musicVolume(page), '90%');
  });
});

// The steps of a save in the page: the game writes the data folder in memory (the save, its
// backup), then the page writes the folder back to IndexedDB in one transaction. The browser
// is killed at each step; the progress after is the old one or the new one, and nothing of
// what was there before is lost.
test('a browser killed at each step of a save loses nothing', async (t) => {
  const steps = [
    {
      name: 'saved in the page, before its write-back',
      arm: (page) => page.evaluate(() => window.alley.holdWrites(true)),
      reached: () => Promise.resolve(),
      expect: '90%',
    },
    {
      name: 'in the write-back, its transaction not yet committed',
      // The first record goes to IndexedDB, then the page stops dead before the rest (and
      // before the transaction could commit) until the browser is killed.
      arm: async (page) => {
        await page.evaluate(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (...args) {
            const request = put.apply(this, args);
            window.alleyReachedPut();
            const until = Date.now() + 120000;
            while (Date.now() < until) { /* the tab hangs here */ }
            return request;
          };
        });
      },
      expect: '90%',
    },
    {
      name: 'after the write-back',
      arm: () => Promise.resolve(),
      reached: (page) => web.writesDone(page),
      expect: '80%',
    },
  ];
  for (const step of steps) {
    await t.test(step.name, async () => {
      const profile = profileFromBase(`kill-${steps.indexOf(step)}`);
      let browser = await web.launch(profile);
      try {
        const page = await web.openGame(browser, file.server.url);
        let reachedPut;
        const putReached = new Promise((resolve) => { reachedPut = resolve; });
        await page.exposeFunction('alleyReachedPut', () => reachedPut());
        await web.script(page, toLoadout + 'tap "Settings"\nwait 0.2\ntap "-" near "Music"\nexpect text "80%"');
        await step.arm(page);
        // Closing the popup saves; the script returns before any write-back began.
        const closed = page.evaluate(() => window.alley.script('tap "Close"'));
        if (step.reached) {
          await closed;
          await step.reached(page);
        } else {
          await putReached;
        }
        await web.kill(browser);
        browser = await web.launch(profile);
        const again = await web.openGame(browser, file.server.url);
        await web.script(again, toLoadout);
        assert.ok((await leaderboardNames(again)).includes('Zoe'), 'the leaderboard kept its name');
        assert.equal(await musicVolume(again), step.expect);
        const files = await again.evaluate(() => window.Module.FS.readdir('/libsdl/AlleyRunner/AlleyRunner'));
        assert.ok(!files.some((f) => f.includes('damaged')), `no damaged file among ${files}`);
        assert.deepEqual(again.alleyErrors, []);
      } finally {
        await browser.close().catch(() => {});
      }
    });
  }
});

test('a damaged save falls back to its backup', async () => {
  await web.withBrowser(profileFromBase('damaged'), async (browser) => {
    let page = await web.openGame(browser, file.server.url);
    await web.script(page, toLoadout);
    // The save's last bytes (its checksum) changed, as a disk might; written back as the
    // game's own writes are.
    await page.evaluate(async () => {
      const FS = window.Module.FS;
      const file = '/libsdl/AlleyRunner/AlleyRunner/save.bin';
      const bytes = FS.readFile(file);
      bytes[bytes.length - 1] ^= 0xff;
      FS.writeFile(file, bytes);
      window.Module.alleyPersist();
      await window.alley.writesDone();
    });
    await page.reload();
    await page.waitForFunction(() => window.Module && window.Module.calledRun, {timeout: 30000});
    await web.script(page, toLoadout);
    // The backup is the save before the last: the same name on the leaderboard, the music
    // as it was before its last change.
    assert.ok((await leaderboardNames(page)).includes('Zoe'));
    assert.equal(await musicVolume(page), '100%');
    const files = await page.evaluate(() => window.Module.FS.readdir('/libsdl/AlleyRunner/AlleyRunner'));
    assert.ok(files.some((f) => f.startsWith('save.bin.damaged-')), `the damaged save is kept: ${files}`);
  });
});
