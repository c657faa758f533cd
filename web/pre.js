// The page's loader, run before the game starts: the command line from the page's address,
// progress kept in the browser's storage, and the game's end shown on the page.

// "brimbel.html?autoplay=1&seed=7" runs as "brimbel --autoplay 1 --seed 7"; a bare name is a
// flag ("?verbose"). Without a size, the browser window's shape at launch picks the game's
// (a window taller than wide gets the portrait layout, as on the desktop).
Module["arguments"] = (function () {
  var args = [];
  var hasSize = false;
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key)) return;
    if (key === "size") hasSize = true;
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  if (!hasSize) {
    var w = Math.max(1, Math.min(16384, Math.round(window.innerWidth)));
    var h = Math.max(1, Math.min(16384, Math.round(window.innerHeight)));
    args.push("--size", w + "x" + h);
  }
  return args;
})();

// The game's data folder lives in the page's IndexedDB: loaded before the game starts (so the
// store it reads is the one kept), written back after each save (syncWritablePath).
var brimbelDataDir = "/data";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  ENV["BRIMBEL_DATA_DIR"] = brimbelDataDir;
  FS.mkdir(brimbelDataDir);
  FS.mount(IDBFS, {}, brimbelDataDir);
  addRunDependency("brimbel-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("brimbel: the saved progress could not be read (" + err + "); starting afresh");
    removeRunDependency("brimbel-data");
  });
});

// One write-back at a time; saves made meanwhile are written by one more pass after it.
(function () {
  var busy = false;
  var again = false;
  function sync() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn("brimbel: progress not saved in the browser (" + err + ")");
      if (Module["brimbelSaved"]) Module["brimbelSaved"](!err);
      if (again) {
        again = false;
        sync();
      }
    });
  }
  Module["brimbelSyncData"] = sync;
  // Idle once nothing is in flight: the browser test waits for it before reloading.
  Module["brimbelSyncIdle"] = function () {
    return !busy && !again;
  };
})();
