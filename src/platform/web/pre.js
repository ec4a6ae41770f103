// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start-up, run inside the game's module before main(): the data folder comes in from IndexedDB,
// and the page asks whether a server serves it (services.json beside index.html); main() waits for both.
// Afterwards every change under the data folder is copied out to IndexedDB, a moment after the last one and at
// once when the page hides.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The browser is the sound device (SDL's Web Audio driver), whatever a desktop would look for.
  ENV['SDL_AUDIODRIVER'] = 'emscripten';
  // The browser's languages, in the player's order, as a desktop's locale would give them ("fr-CA" is fr_CA).
  var languages = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'])
    .map(function (l) { return String(l).replace(/[^A-Za-z0-9-]/g, '').replace('-', '_'); })
    .filter(function (l) { return l.length > 0; });
  ENV['LANG'] = (languages[0] || 'C') + '.UTF-8';
  ENV['LANGUAGE'] = languages.join(':');
  var DATA = '/data';
  var page = Module['bitfallPage'];
  FS.mkdir(DATA);
  FS.mount(IDBFS, {}, DATA);

  addRunDependency('bitfall-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('bitfall: the saved data could not be read from the browser storage: ' + err);
    // Only now: what coming in wrote is no change to copy out.
    watchChanges();
    removeRunDependency('bitfall-data');
  });

  addRunDependency('bitfall-services');
  page.findServer().then(function (url) {
    // main() is handed this very array (the module took it at its start).
    if (url) Module['arguments'].push('--services', url);
    removeRunDependency('bitfall-services');
  });

  // Copies out: never two at once; a change during one asks for another after it.
  var syncing = false, again = false, timer = null, waiters = [];
  function syncOut() {
    timer = null;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    var done = waiters;
    waiters = [];
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('bitfall: the data could not be kept in the browser storage: ' + err);
      done.forEach(function (w) { w(); });
      if (again) {
        again = false;
        syncOut();
      }
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(DATA + '/') !== 0) return;
    if (timer === null) timer = setTimeout(syncOut, page.syncDelayMs);
  }
  // Emscripten tells of every write, rename and removal through its file system's tracking delegate.
  function watchChanges() {
    FS.trackingDelegate['onWriteToFile'] = changed;
    FS.trackingDelegate['onMovePath'] = function (from, to) { changed(to); };
    FS.trackingDelegate['onDeletePath'] = changed;
    FS.trackingDelegate['onMakeDirectory'] = changed;
  }
  page.syncNow = function () {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      if (timer !== null) clearTimeout(timer);
      syncOut();
    });
  };
  page.fs = FS;
  page.dataFolder = DATA;
});
