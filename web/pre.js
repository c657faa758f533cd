// The page's loader, run before the game starts: the command line from the page's address,
// progress kept in the browser's storage, and the game's end shown on the page.

// "brimbel.html?autoplay=1&seed=7" runs as "brimbel --autoplay 1 --seed 7"; a bare name is a
// flag ("?verbose"). The game is landscape in the page, however the device is held when it
// opens: held upright, it gets the shape the window will have once turned (the canvas is then
// letterboxed under the page's turn picture until it is); a size in the address is turned the
// same way. `buffer=full` is the page's own: it lifts the drawing buffer's cap (see below).
Module["arguments"] = (function () {
  var args = [];
  var size = null;
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key)) return;
    if (key === "buffer") {
      if (value === "full") Module["brimbelPixelCap"] = 0;
      return;
    }
    if (key === "size") {
      size = value;
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  var w = Math.round(window.innerWidth);
  var h = Math.round(window.innerHeight);
  var given = /^(\d+)x(\d+)$/.exec(size || "");
  if (given) {
    w = Number(given[1]);
    h = Number(given[2]);
  } else if (size !== null) {
    args.push("--size", size);  // the game's own message for a size it cannot read
    return args;
  }
  var long = Math.max(1, Math.min(16384, Math.max(w, h)));
  var short = Math.max(1, Math.min(16384, Math.min(w, h)));
  // A square window has no landscape of its own: the game's 1400:768.
  if (long === short) short = Math.max(1, Math.round((long * 768) / 1400));
  args.push("--size", long + "x" + short);
  return args;
})();

// The drawing buffer holds at most one pixel per design unit on the longer fit (never fewer
// pixels than CSS pixels): the art is drawn for 1400 x 768, and more pixels cost frames on a
// dense screen without making it sharper.
if (Module["brimbelPixelCap"] === undefined) Module["brimbelPixelCap"] = 1;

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
