// The bridge between the game and its page, built into alley-runner.js (it runs inside the
// game's module, beside emscripten's FS and IDBFS). Sections: the data folder in IndexedDB,
// writing it back, the test hooks (window.alley).
//
// The page (index.html) sets Module up before this runs; Module.alleyPage, when the page
// gives it, hears of the storage (alleyPage.storage(state, detail)) and of the game's end.

// ---- the data folder in IndexedDB ----

// SDL_GetPrefPath puts the game's data folder under /libsdl: that whole tree lives in the
// browser's IndexedDB, read in before the game's main starts.
var alleyDataRoot = '/libsdl';

function alleyTell(name, a, b) {
  var page = Module['alleyPage'];
  if (page && typeof page[name] === 'function') page[name](a, b);
}

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  FS.mkdir(alleyDataRoot);
  FS.mount(IDBFS, {}, alleyDataRoot);
  addRunDependency('alley-data');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window that refuses it) the game still runs: its data
    // folder then lasts as long as the page.
    if (err) {
      console.warn('Alley Runner: the saved data could not be read from the browser (' + err + '); progress lasts only while this page is open.');
      alleyTell('storage', 'unavailable', String(err));
    } else {
      alleyTell('storage', 'ready');
    }
    removeRunDependency('alley-data');
  });
});

// ---- writing it back ----

// One write-back at a time: the whole data folder's changes in one IndexedDB transaction,
// which the browser applies whole or not at all, so a tab closed in the middle of it keeps
// the previous state (the save and its backup as they were). Asked again while one runs,
// one more follows; asked several times during one piece of the game's work (a save's
// renames), one write-back goes out after it.
var alleyWrites = {
  scheduled: false,  // a write-back will start once the current work is done
  running: false,
  again: false,      // asked for while one was running
  held: false,       // tests: write-backs wait (alley.holdWrites)
  done: 0,           // write-backs finished
  failed: 0,
  lastError: '',
  waiters: []        // resolvers of alley.writesDone()
};

function alleyWritesIdle() {
  return !alleyWrites.scheduled && !alleyWrites.running && !alleyWrites.again;
}

function alleyWakeWaiters() {
  if (!alleyWritesIdle() || alleyWrites.held) return;
  var waiters = alleyWrites.waiters;
  alleyWrites.waiters = [];
  waiters.forEach(function (resolve) { resolve(); });
}

function alleyStartWrite() {
  alleyWrites.scheduled = false;
  if (alleyWrites.held) {
    alleyWrites.again = true;
    return;
  }
  if (alleyWrites.running) {
    alleyWrites.again = true;
    return;
  }
  alleyWrites.running = true;
  alleyWrites.again = false;
  FS.syncfs(false, function (err) {
    alleyWrites.running = false;
    alleyWrites.done++;
    if (err) {
      alleyWrites.failed++;
      alleyWrites.lastError = String(err);
      console.warn('Alley Runner: the progress could not be written to the browser (' + err + ')');
      alleyTell('storage', 'write-failed', String(err));
    }
    if (alleyWrites.again) alleyStartWrite();
    alleyWakeWaiters();
  });
}

Module['alleyPersist'] = function () {
  if (alleyWrites.scheduled) return;
  alleyWrites.scheduled = true;
  setTimeout(alleyStartWrite, 0);
};

// A tab put away may never come back: what changed goes out now.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['alleyPersist']();
  });
}

Module['alleyEnded'] = function () {
  alleyTell('ended');
};

// ---- the test hooks ----

// window.alley: the page's hooks for tests and for anyone at the browser's console.
//   alley.script(text)   runs a UI script (alley-sim --script's language) and resolves with
//                        its outcome {ok, line, message, dumps, notes}
//   alley.dump()         resolves with what the script command `dump` prints: the scene,
//                        the top screen state and every visible text
//   alley.scenes()       the names of the build list's scenes (index.html?scene=NAME starts
//                        the game on one)
//   alley.writesDone()   resolves once no write-back is waiting or under way
//   alley.writes()       the write-backs' counts {done, failed, running, lastError}
//   alley.holdWrites(b)  holds write-backs back (true) or lets them go (false), to close a
//                        page between a save and its write-back
var alleyHooks = {
  script: function (text) {
    return new Promise(function (resolve, reject) {
      // Between two of the page's frames, never inside one.
      setTimeout(function () {
        if (!Module['calledRun']) {
          reject(new Error('the game has not started yet'));
          return;
        }
        try {
          var out = ccall('alley_run_script', 'number', ['string'], [String(text)]);
          resolve(JSON.parse(UTF8ToString(out)));
        } catch (e) {
          reject(e);
        }
      }, 0);
    });
  },
  scenes: function () {
    return JSON.parse(UTF8ToString(ccall('alley_scene_names', 'number', [], [])));
  },
  dump: function () {
    return alleyHooks.script('dump').then(function (outcome) {
      if (!outcome.ok || outcome.dumps.length !== 1) throw new Error('dump failed: ' + outcome.message);
      return outcome.dumps[0];
    });
  },
  writesDone: function () {
    return new Promise(function (resolve) {
      alleyWrites.waiters.push(resolve);
      alleyWakeWaiters();
    });
  },
  writes: function () {
    return {done: alleyWrites.done, failed: alleyWrites.failed, running: alleyWrites.running,
            lastError: alleyWrites.lastError};
  },
  holdWrites: function (hold) {
    alleyWrites.held = !!hold;
    if (!alleyWrites.held && alleyWrites.again && !alleyWrites.running) alleyStartWrite();
    alleyWakeWaiters();
  }
};
if (typeof window !== 'undefined') window['alley'] = alleyHooks;
