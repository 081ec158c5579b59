// pre.js: what lumeno.js needs from the page before main, and the calls main makes back.
//
// Before main: the saves folder /data is mounted on IndexedDB and filled from
// it, and the resource pack is fetched (or taken from the page) to /lumeno.pack.
var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  // The page may have started it already, counting its bytes for the loading bar.
  var packBytes = Module.lumenoPack || fetch("lumeno.pack").then(function (r) {
    if (!r.ok) throw new Error("lumeno.pack: " + r.status);
    return r.arrayBuffer();
  });

  Module.canvas = Module.canvas || document.getElementById("canvas");
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("lumeno-saves");
    FS.syncfs(true, function (err) {
      if (err) console.error("lumeno: cannot read the saves from IndexedDB:", err);
      removeRunDependency("lumeno-saves");
    });
    addRunDependency("lumeno-pack");
    packBytes.then(function (buffer) {
      FS.writeFile("/lumeno.pack", new Uint8Array(buffer));
      removeRunDependency("lumeno-pack");
    }, function (err) {
      Module.lumenoFailed && Module.lumenoFailed(String(err));
    });
  });

  // Copies /data to IndexedDB; a change during a copy gets a copy of its own.
  var syncing = false, again = false;
  Module.lumenoSyncs = 0;
  Module.lumenoSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("lumeno: cannot keep the saves in IndexedDB:", err);
      else Module.lumenoSyncs++;
      if (again) { again = false; Module.lumenoSync(); }
    });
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
      // Some phones only notify through a service worker; keep it pending.
      return false;
    }
  };
})();
