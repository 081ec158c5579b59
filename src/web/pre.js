// pre.js: what lumeno.js needs from the page before main, and the calls main makes back.
//
// Before main: the saves folder /data is mounted on IndexedDB and filled from
// it (once this tab is the one that plays), and the resource pack is fetched
// (or taken from the page) to /lumeno.pack.
var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  // The page may have started it already, counting its bytes for the loading bar.
  var packBytes = Module.lumenoPack || fetch("lumeno.pack").then(function (r) {
    if (!r.ok) throw new Error("lumeno.pack: " + r.status);
    return r.arrayBuffer();
  });

  Module.canvas = Module.canvas || document.getElementById("canvas");
  // The saves cannot be kept: the page tells the player, and the game plays
  // on from memory. `how` is "unavailable", "open" or "write".
  function storageFailed(how, err) {
    console.error("lumeno: the saves cannot be kept in this browser (" + how + "):", err);
    if (Module.onStorageFailed) Module.onStorageFailed(how);
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir("/data");
    // Some private modes have no IndexedDB at all.
    var kept = typeof indexedDB !== "undefined" && indexedDB !== null;
    if (kept) {
      try { FS.mount(IDBFS, {}, "/data"); } catch (e) { kept = false; }
    }
    addRunDependency("lumeno-saves");
    // The saves are read only once this tab is the one that plays.
    holdTab(function () {
      if (!kept) {
        storageFailed("unavailable", "no IndexedDB");
        removeRunDependency("lumeno-saves");
        return;
      }
      var read = function (err) {
        // A copy out of a folder never filled would delete every save.
        if (err) storageFailed("open", err);
        else savesRead = true;
        removeRunDependency("lumeno-saves");
      };
      try { FS.syncfs(true, read); } catch (e) { read(e); }
    });
    addRunDependency("lumeno-pack");
    packBytes.then(function (buffer) {
      FS.writeFile("/lumeno.pack", new Uint8Array(buffer));
      removeRunDependency("lumeno-pack");
    }, function (err) {
      Module.lumenoFailed && Module.lumenoFailed(String(err));
    });
  });

  // ---- one tab plays ---------------------------------------------------------
  // Each tab keeps its own copy of the saves and writes all of it back, so two
  // playing tabs would lose each other's progress. The tab that plays holds a
  // Web Lock (or, where there are none, answers on a BroadcastChannel); another
  // tab waits until the player asks to play there, which stops the first tab
  // (its last saves written, then no more writes) before this one reads them.
  var LOCK = "lumeno-game";
  var channel = typeof BroadcastChannel !== "undefined" ? new BroadcastChannel("lumeno-tabs") : null;
  var locks = typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null;
  var release = null;  // ends this tab's hold, once it holds
  Module.lumenoHolding = false;
  Module.lumenoStopped = false;

  function held(start) {
    Module.lumenoHolding = true;
    if (Module.onPlayingHere) Module.onPlayingHere();
    start();
  }
  function holdWithLock(start, wait) {
    locks.request(LOCK, wait ? {} : { ifAvailable: true }, function (lock) {
      if (!lock) { busy(start); return undefined; }
      held(start);
      return new Promise(function (resolve) { release = resolve; });
    });
  }
  // Another tab plays: the page says so, and this tab plays once that tab is
  // closed or, when the player asks to play here, has stopped.
  function busy(start) {
    var takeOver = function () { if (channel) channel.postMessage("take-over"); };
    if (locks) {
      holdWithLock(start, true);
    } else if (channel) {
      var done = false;
      var go = function () { if (!done) { done = true; held(start); } };
      channel.addEventListener("message", function (e) { if (e.data === "stopped") go(); });
      takeOver = function () {
        channel.postMessage("take-over");
        setTimeout(go, 3000);  // a tab that died says nothing
      };
    }
    if (Module.onOtherTab) Module.onOtherTab(takeOver);
  }
  function holdTab(start) {
    if (channel) {
      channel.addEventListener("message", function (e) {
        if (!Module.lumenoHolding || Module.lumenoStopped) return;
        if (e.data === "who-plays") channel.postMessage("playing");
        if (e.data === "take-over") stopForOtherTab();
      });
    }
    if (locks) { holdWithLock(start, false); return; }
    if (!channel) { held(start); return; }
    var answered = false;
    var listen = function (e) { if (e.data === "playing") answered = true; };
    channel.addEventListener("message", listen);
    channel.postMessage("who-plays");
    setTimeout(function () {
      channel.removeEventListener("message", listen);
      if (answered) busy(start); else held(start);
    }, 300);
  }
  // Stops the game, writes its last saves, then lets the other tab go.
  function stopForOtherTab() {
    if (Module._lumeno_web_pause) Module._lumeno_web_pause();
    Module.lumenoStopped = true;  // no copy to IndexedDB from here on but this last one
    copyOut();
    var finish = function () {
      if (!Module.lumenoSyncIdle()) { setTimeout(finish, 20); return; }
      Module.lumenoHolding = false;
      if (Module.onStoppedForOtherTab) Module.onStoppedForOtherTab();
      if (release) { release(); release = null; }
      if (channel) channel.postMessage("stopped");
    };
    finish();
  }

  // Copies /data to IndexedDB; a change during a copy gets a copy of its own.
  // Only the tab that plays copies, and never once it has stopped.
  // A copy that fails is tried again, later each time (up to half a minute);
  // the player is told once.
  var syncing = false, again = false, savesRead = false, retry = null, retryMs = 1000, toldWrite = false;
  Module.lumenoSyncs = 0;
  Module.lumenoSyncFailures = 0;
  function copyOut() {
    if (!savesRead) return;
    if (syncing) { again = true; return; }
    syncing = true;
    var done = function (err) {
      syncing = false;
      if (err) {
        Module.lumenoSyncFailures++;
        if (!toldWrite) { toldWrite = true; storageFailed("write", err); }
        if (!retry && !Module.lumenoStopped) {
          retry = setTimeout(function () { retry = null; copyOut(); }, retryMs);
          retryMs = Math.min(retryMs * 2, 30000);
        }
      } else {
        Module.lumenoSyncs++;
        retryMs = 1000;
      }
      if (again) { again = false; copyOut(); }
    };
    try { FS.syncfs(false, done); } catch (e) { done(e); }
  }
  Module.lumenoSync = function () {
    if (Module.lumenoHolding && !Module.lumenoStopped) copyOut();
  };
  Module.lumenoSyncIdle = function () { return !syncing && !again; };

  Module.lumenoFirstFrame = function () {
    Module.lumenoFirstFrameMs = performance.now();
    document.dispatchEvent(new CustomEvent("lumeno-first-frame"));
  };

  Module.lumenoPlaceInput = function (x, y, w, h, text, selected) {
    if (Module.onPlaceInput) Module.onPlaceInput(x, y, w, h, text, selected);
  };

  // What is on screen (see lumeno_web_state in main.cpp).
  Module.lumenoState = function () {
    var at = Module._lumeno_web_state();
    var text = UTF8ToString(at);
    Module._free(at);
    return JSON.parse(text);
  };

  Module.lumenoCanNotify = function () {
    return typeof Notification !== "undefined" && Notification.permission === "granted";
  };
  Module.lumenoNotify = function (title, text, iconPath) {
    if (!Module.lumenoCanNotify()) return false;
    var options = { body: text };
    if (iconPath) {
      try {
        var svg = FS.readFile(iconPath);
        options.icon = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
      } catch (e) { /* a theme icon name: the browser has none, show it without */ }
    }
    try {
      new Notification(title, options);
      return true;
    } catch (e) {
      // Phone browsers refuse the constructor ("Illegal constructor") and
      // notify only through the service worker; without one it stays pending.
      var worker = Module.lumenoWorker;
      if (!worker || typeof worker.showNotification !== "function") return false;
      // The worker cannot read this page's blob: URLs; it shows the game's icon.
      worker.showNotification(title, { body: text, icon: "io.github.lumeno.Lumeno-192.png", tag: "lumeno-reminder" })
        .catch(function (err) { console.error("lumeno: the reminder could not be shown:", err); });
      return true;
    }
  };
})();
