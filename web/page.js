// page.js: the page around the game: the loading bar, the colour and taps of
// the bars around the canvas, the text field that brings up a phone's
// keyboard, the saves menu, the reminder permission, the notice when another
// tab plays and the service worker that keeps the game for offline starts.
// Runs before lumeno.js.
"use strict";

var Module = {
  canvas: document.getElementById("canvas"),
  lumenoFailed: function (why) {
    // The kept splash (index.html) gives way to the bar, which says why.
    var kept = document.getElementById("kept-splash");
    if (kept) {
      kept.remove();
      document.getElementById("loading").hidden = false;
    }
    document.getElementById("loading-text").textContent = "Lumeno: " + why;
  },
};

// ---- loading: the program and the pack, one bar for the bytes of both -----
(function () {
  var loading = document.getElementById("loading");
  var bar = document.getElementById("loading-bar");
  // The build writes the sizes in; a server's compression hides them otherwise.
  var expected = {};
  try { expected = JSON.parse(loading.dataset.bytes); } catch (e) { /* not built: the headers' */ }
  var files = {};

  function show() {
    var got = 0, total = 0;
    Object.keys(files).forEach(function (name) {
      got += files[name].got;
      total += files[name].total;
    });
    if (Object.keys(files).length < 2 || total <= 0) return;
    var percent = Math.min(100, Math.floor(got * 100 / total));
    bar.firstElementChild.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  }

  // A fetch whose body counts its bytes as they arrive.
  function counted(name) {
    return fetch(name, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(name + ": " + response.status);
      var length = Number(response.headers.get("content-length")) || 0;
      var file = files[name] = {
        got: 0,
        total: expected[name] || (response.headers.get("content-encoding") ? 0 : length),
      };
      if (!response.body) return response;
      // The bar reads a copy to its end; the program and the pack take the
      // response itself. The wasm compiler may stop reading once it has every
      // section, and a body it leaves unread would end the download aborted.
      var reader = response.clone().body.getReader();
      (function count() {
        reader.read().then(function (step) {
          if (step.done) return;
          file.got += step.value.byteLength;
          show();
          count();
        }, function () { /* the response's own reader reports the failure */ });
      })();
      return response;
    });
  }

  Module.lumenoPack = counted("lumeno.pack").then(function (r) { return r.arrayBuffer(); });
  Module.instantiateWasm = function (imports, receive) {
    var response = counted("lumeno.wasm");
    var made = typeof WebAssembly.instantiateStreaming === "function"
      ? WebAssembly.instantiateStreaming(response, imports)
      : response.then(function (r) { return r.arrayBuffer(); })
          .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    made.then(function (result) { receive(result.instance, result.module); },
              function (err) { Module.lumenoFailed(String(err)); });
    return {};
  };
})();

(function () {
  var portuguese = (navigator.language || "").toLowerCase().indexOf("pt") === 0;
  var words = {
    notSaved: portuguese ? "Ainda não há esse salvamento." : "Nothing saved there yet.",
    uploaded: portuguese ? "Salvamentos carregados; recomeçando…" : "Saves loaded; starting again…",
    wrongName: portuguese ? "Só FileDataPortugues.dat, FileDataEnglish.dat e FileDataAds.dat."
                          : "Only FileDataPortugues.dat, FileDataEnglish.dat and FileDataAds.dat.",
    otherTab: portuguese ? "O Lumeno está aberto em outra aba." : "Lumeno is open in another tab.",
    movedAway: portuguese ? "O Lumeno passou para outra aba; esta parou." : "Lumeno moved to another tab; this one stopped.",
    playHere: portuguese ? "Jogar aqui" : "Play here",
    notHere: portuguese ? "O jogo está aberto em outra aba." : "The game is open in another tab.",
    refused: portuguese ? "Nenhum salvamento foi trocado. " : "No save was replaced. ",
    tooLarge: portuguese ? "grande demais para um salvamento" : "larger than any save",
    noReminders: portuguese ? "Este navegador não mostra lembretes." : "This browser cannot show reminders.",
    allowed: portuguese ? "Lembretes permitidos" : "Reminders allowed",
    denied: portuguese ? "Lembretes bloqueados no navegador" : "Reminders blocked by the browser",
  };
  document.querySelectorAll("[data-pt]").forEach(function (e) {
    e.textContent = portuguese ? e.dataset.pt : e.dataset.en;
  });

  var canvas = document.getElementById("canvas");
  var field = document.getElementById("typing");
  var menu = document.getElementById("menu");
  var menuButton = document.getElementById("menu-button");
  var note = document.getElementById("menu-note");

  // The page's style decides when a phone is too far on its side to play.
  var turn = document.getElementById("turn");
  var running = false, held = false;
  function holdWhileSideways() {
    var sideways = getComputedStyle(turn).display !== "none";
    if (!running || sideways === held) return;
    held = sideways;
    Module._lumeno_web_hold(held ? 1 : 0);
  }
  window.addEventListener("resize", holdWhileSideways);

  // The first frame, for the next visit to show at once (see index.html).
  var SPLASH = "lumeno-splash";
  function keepSplash() {
    if (Module.lumenoState().screen !== "Splash") return;
    var key = lumenoSplashKey();
    var box = canvas.getBoundingClientRect();
    // Asked for now, while the canvas still holds the frame just drawn.
    canvas.toBlob(function (png) {
      if (!png) return;
      var reader = new FileReader();
      reader.onload = function () {
        var kept = { key: key, width: box.width, height: box.height, picture: reader.result };
        try {
          localStorage.setItem(SPLASH, JSON.stringify(kept));
        } catch (e) {
          // Too large, or no storage at all: no picture next time, and no stale one.
          try { localStorage.removeItem(SPLASH); } catch (ignored) { /* no storage */ }
        }
      };
      reader.readAsDataURL(png);
    }, "image/png");
  }

  document.addEventListener("lumeno-first-frame", function () {
    document.getElementById("loading").hidden = true;
    // The game's frame is the kept picture's twin; it takes its place.
    var kept = document.getElementById("kept-splash");
    if (kept) kept.remove();
    else keepSplash();
    running = true;
    holdWhileSideways();
    // Only once the game runs, so keeping it never slows the first start.
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch(function (err) {
        console.error("lumeno: no offline copy:", err);
      });
    }
  });

  // ---- the bars around the canvas: the screen's colour, and a way out ------
  var themeColour = document.querySelector('meta[name="theme-color"]');
  Module.onBackdrop = function (colour) {
    var n = parseInt(colour.slice(1), 16);
    var light = 0.2126 * (n >> 16) + 0.7152 * (n >> 8 & 255) + 0.0722 * (n & 255) > 150;
    var root = document.documentElement.style;
    root.setProperty("--backdrop", colour);
    root.setProperty("--ink", light ? "#1d1633" : "#f4efff");
    themeColour.setAttribute("content", colour);
  };
  // A tap beside the game closes a panel that says "tap outside to close".
  var stage = document.getElementById("stage");
  var outside = [document.documentElement, document.body, stage, document.getElementById("bar"),
                 document.getElementById("title")];
  var menuWasOpen = false;
  document.addEventListener("pointerdown", function () { menuWasOpen = !menu.hidden; }, true);
  document.addEventListener("click", function (event) {
    if (menuWasOpen || outside.indexOf(event.target) < 0 || !Module._lumeno_web_tap_outside) return;
    Module._lumeno_web_tap_outside();
  });

  // ---- typing: the field's changes become the game's typing ----------------
  var KEY = { backspace: 0, enter: 1, escape: 2, tab: 3, shiftTab: 4, space: 5, keep: 6, selectAll: 7 };
  var mirrored = "";  // the game's text as the field last showed it
  var composing = false;

  function sendText(text) {
    var size = Module.lengthBytesUTF8(text) + 1;
    var at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    Module._lumeno_web_text(at);
    Module._free(at);
  }
  // Per code point: backspaces back to the common start, then the new rest.
  function sendChange(from, to) {
    var a = Array.from(from), b = Array.from(to), same = 0;
    while (same < a.length && same < b.length && a[same] === b[same]) same++;
    for (var i = a.length; i > same; i--) Module._lumeno_web_key(KEY.backspace);
    if (same < b.length) sendText(b.slice(same).join(""));
  }
  function fieldChanged() {
    if (composing || !Module._lumeno_web_text) return;
    sendChange(mirrored, field.value);
    mirrored = field.value;
  }
  field.addEventListener("input", fieldChanged);
  field.addEventListener("compositionstart", function () { composing = true; });
  field.addEventListener("compositionend", function () { composing = false; fieldChanged(); });

  function keyOf(event) {
    if (event.key === "Enter") return KEY.enter;
    if (event.key === "Escape") return KEY.escape;
    if (event.key === "Tab") return event.shiftKey ? KEY.shiftTab : KEY.tab;
    return -1;
  }
  var EDITING = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End"];
  field.addEventListener("keydown", function (event) {
    if (event.isComposing || !Module._lumeno_web_key) return;
    // The field moves its caret or selects by itself; the game follows.
    if (EDITING.indexOf(event.key) >= 0) return Module._lumeno_web_key(KEY.keep);
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "a")
      return Module._lumeno_web_key(KEY.selectAll);
    var key = keyOf(event);
    if (key < 0) return;
    event.preventDefault();
    Module._lumeno_web_key(key);
  });
  // A tap or click in the field keeps a selected word for editing.
  field.addEventListener("pointerdown", function () {
    if (Module._lumeno_web_key) Module._lumeno_web_key(KEY.keep);
  });
  // Screens without a text field still answer Enter, Escape, Space and Tab.
  document.addEventListener("keydown", function (event) {
    if (event.target === field || !menu.hidden || !Module._lumeno_web_key) return;
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) return;
    var key = event.key === " " ? KEY.space : keyOf(event);
    if (key < 0) return;
    event.preventDefault();
    Module._lumeno_web_key(key);
  });

  // The game says where its focused text input is, what it holds and whether
  // that is selected (after OK: the next letter replaces it), as the field shows too.
  var selectedShown = false;
  Module.onPlaceInput = function (x, y, w, h, text, selected) {
    if (w <= 0 || h <= 0) {
      if (document.activeElement === field) field.blur();
      field.hidden = true;
      selectedShown = false;
      return;
    }
    field.hidden = false;
    field.style.left = x + "px";
    field.style.top = y + "px";
    field.style.width = w + "px";
    field.style.height = h + "px";
    if (!composing && field.value !== text) field.value = text;
    mirrored = text;
    if (document.activeElement !== field && menu.hidden) field.focus({ preventScroll: true });
    if (selected && !selectedShown && !composing) field.setSelectionRange(0, field.value.length);
    selectedShown = selected;
  };
  // Taps on the game keep the keyboard up: the canvas never takes the focus.
  canvas.addEventListener("mousedown", function (event) { event.preventDefault(); });
  canvas.addEventListener("touchstart", function (event) {
    if (document.activeElement === field) event.preventDefault();
  }, { passive: false });

  // ---- another tab plays (see pre.js) ----------------------------------------
  var elsewhere = document.getElementById("elsewhere");
  var elsewhereText = document.getElementById("elsewhere-text");
  var elsewhereButton = document.getElementById("elsewhere-play");
  var TAKE_OVER = "lumeno-take-over";
  elsewhereButton.textContent = words.playHere;
  function showElsewhere(text, onPlay) {
    document.getElementById("loading").hidden = true;
    var kept = document.getElementById("kept-splash");
    if (kept) kept.remove();
    elsewhereText.textContent = text;
    elsewhereButton.onclick = onPlay;
    elsewhere.hidden = false;
  }
  Module.onOtherTab = function (takeOver) {
    var play = function () {
      elsewhere.hidden = true;
      document.getElementById("loading").hidden = false;
      takeOver();
    };
    // "Play here" in a tab that had stopped: it reloaded to take the game back.
    if (sessionStorage.getItem(TAKE_OVER)) { sessionStorage.removeItem(TAKE_OVER); play(); return; }
    showElsewhere(words.otherTab, play);
  };
  Module.onPlayingHere = function () { elsewhere.hidden = true; };
  Module.onStoppedForOtherTab = function () {
    setMenu(false);
    field.hidden = true;
    showElsewhere(words.movedAway, function () {
      sessionStorage.setItem(TAKE_OVER, "1");
      location.reload();
    });
  };

  // ---- the menu: saves and reminders ---------------------------------------
  var SAVES = ["FileDataPortugues.dat", "FileDataEnglish.dat", "FileDataAds.dat"];

  function setMenu(open) {
    menu.hidden = !open;
    menuButton.setAttribute("aria-expanded", open ? "true" : "false");
    note.textContent = "";
    if (open) refreshMenu();
  }
  menuButton.addEventListener("click", function () { setMenu(menu.hidden); });
  document.addEventListener("pointerdown", function (event) {
    if (!menu.hidden && !menu.contains(event.target) && event.target !== menuButton) setMenu(false);
  });

  function savedBytes(name) {
    try { return Module.FS.readFile("/data/" + name); } catch (e) { return null; }
  }
  function refreshMenu() {
    document.querySelectorAll(".save-download").forEach(function (b) {
      b.disabled = !Module.FS || !savedBytes(b.dataset.file);
    });
    var reminders = document.getElementById("allow-reminders");
    if (typeof Notification === "undefined") {
      reminders.disabled = true;
    } else if (Notification.permission === "granted") {
      reminders.disabled = true;
      reminders.textContent = words.allowed;
    } else if (Notification.permission === "denied") {
      reminders.disabled = true;
      reminders.textContent = words.denied;
    }
  }

  document.querySelectorAll(".save-download").forEach(function (b) {
    b.addEventListener("click", function () {
      var bytes = savedBytes(b.dataset.file);
      if (!bytes) { note.textContent = words.notSaved; return; }
      var url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      var a = document.createElement("a");
      a.href = url;
      a.download = b.dataset.file;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
    });
  });

  var upload = document.getElementById("upload-files");
  document.getElementById("save-upload").addEventListener("click", function () { upload.click(); });
  upload.addEventListener("change", function () {
    var files = Array.from(upload.files);
    upload.value = "";
    if (!files.length) return;
    if (files.some(function (f) { return SAVES.indexOf(f.name) < 0; })) {
      note.textContent = words.wrongName;
      return;
    }
    if (!Module.lumenoHolding || Module.lumenoStopped) { note.textContent = words.notHere; return; }
    // Each file is checked by the game's own reader before anything is
    // replaced; one too large is refused before it is read at all.
    var cap = Module._lumeno_web_save_cap();
    var refused = [];
    Promise.all(files.map(function (f) {
      if (f.size > cap) { refused.push(f.name + ": " + words.tooLarge + " (" + f.size + " > " + cap + ")"); return null; }
      return f.arrayBuffer();
    })).then(function (buffers) {
      files.forEach(function (f, i) {
        if (!buffers[i]) return;
        var why = checkSave(f.name, new Uint8Array(buffers[i]));
        if (why) refused.push(f.name + ": " + why);
      });
      if (refused.length) { note.textContent = words.refused + refused.join("; "); return; }
      // The game stops first, so it cannot write over the new files; each
      // file is replaced whole, as the game itself saves.
      Module._lumeno_web_pause();
      files.forEach(function (f, i) {
        var path = "/data/" + f.name;
        Module.FS.writeFile(path + ".upload", new Uint8Array(buffers[i]));
        Module.FS.rename(path + ".upload", path);
      });
      note.textContent = words.uploaded;
      Module.lumenoSync();
      var reload = function () {
        if (Module.lumenoSyncIdle()) location.reload(); else setTimeout(reload, 20);
      };
      reload();
    });
  });
  // "" when the game would load the bytes as that save, otherwise why not.
  function checkSave(name, bytes) {
    var size = Module.lengthBytesUTF8(name) + 1;
    var at = Module._malloc(size + bytes.length);
    Module.stringToUTF8(name, at, size);
    Module.HEAPU8.set(bytes, at + size);
    var result = Module._lumeno_web_check_save(at, at + size, bytes.length);
    Module._free(at);
    var why = Module.UTF8ToString(result);
    Module._free(result);
    return why;
  }

  document.getElementById("allow-reminders").addEventListener("click", function () {
    if (typeof Notification === "undefined") { note.textContent = words.noReminders; return; }
    Notification.requestPermission().then(refreshMenu);
  });
})();
