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
  // The page speaks the game's language once the game says which it plays;
  // until then the browser's.
  var portuguese = (navigator.language || "").toLowerCase().indexOf("pt") === 0;
  var words = {};
  function speak(pt) {
    portuguese = pt;
    document.documentElement.lang = pt ? "pt-BR" : "en";
    words = wordsFor(pt);
    document.querySelectorAll("[data-pt]").forEach(function (e) {
      e.textContent = pt ? e.dataset.pt : e.dataset.en;
    });
  }
  function wordsFor(portuguese) { return {
    notSaved: portuguese ? "Ainda não há esse salvamento." : "Nothing saved there yet.",
    uploaded: portuguese ? "Salvamentos carregados; recomeçando…" : "Saves loaded; starting again…",
    wrongName: portuguese
      ? "Só os arquivos do jogo: FileDataPortugues.dat, FileDataEnglish.dat, FileDataAds.dat, WordBookPortugues.txt e WordBookEnglish.txt."
      : "Only the game's files: FileDataPortugues.dat, FileDataEnglish.dat, FileDataAds.dat, WordBookPortugues.txt and WordBookEnglish.txt.",
    renamed: function (name, original) {
      return portuguese
        ? name + ": o navegador mudou o nome do arquivo ao baixá-lo. Renomeie-o para " + original + " e carregue de novo."
        : name + ": the browser renamed this file when it downloaded it. Rename it " + original + " and upload it again.";
    },
    damaged: portuguese ? "não é um arquivo do Lumeno, ou está danificado" : "is not a Lumeno file, or it is damaged",
    otherTab: portuguese ? "O Lumeno está aberto em outra aba." : "Lumeno is open in another tab.",
    movedAway: portuguese ? "O Lumeno passou para outra aba; esta parou." : "Lumeno moved to another tab; this one stopped.",
    playHere: portuguese ? "Jogar aqui" : "Play here",
    notHere: portuguese ? "O jogo está aberto em outra aba." : "The game is open in another tab.",
    refused: portuguese ? "Nenhum salvamento foi trocado. " : "No save was replaced. ",
    tooLarge: portuguese ? "é grande demais para ser um arquivo do jogo" : "is larger than any file of the game",
    noReminders: portuguese ? "Este navegador não mostra lembretes." : "This browser cannot show reminders.",
    allowed: portuguese ? "Lembretes permitidos" : "Reminders allowed",
    denied: portuguese ? "Lembretes bloqueados no navegador" : "Reminders blocked by the browser",
    found: portuguese ? "Palavras encontradas" : "Words found",
    letters: portuguese ? "Letras" : "Letters",
    tileDelete: portuguese ? "Apagar a última letra" : "Delete the last letter",
    tileClear: portuguese ? "Limpar a palavra" : "Clear the word",
    tileShuffle: portuguese ? "Embaralhar as letras" : "Shuffle the letters",
    used: portuguese ? "usada" : "used",
    noStorage: portuguese
      ? "Este navegador não deixa o Lumeno guardar o seu progresso: ele se perde quando a página fecha."
      : "This browser does not let Lumeno keep your progress: it is lost when the page closes.",
    storageRefused: portuguese
      ? "O navegador recusou guardar o seu progresso. O Lumeno tenta de novo; se não conseguir, ele se perde quando a página fecha."
      : "The browser refused to keep your progress. Lumeno keeps trying; if it cannot, your progress is lost when the page closes.",
  }; }
  speak(portuguese);

  var canvas = document.getElementById("canvas");
  var field = document.getElementById("typing");
  var fieldLabel = document.getElementById("typing-label");
  var menu = document.getElementById("menu");
  var menuButton = document.getElementById("menu-button");
  var note = document.getElementById("menu-note");

  // The page's style decides when a phone is too far on its side to play.
  var turn = document.getElementById("turn");
  var running = false, held = false;
  // A phone's browser that shrinks the page for the soft keyboard leaves it
  // as wide as it was: that is typing, not a phone on its side.
  var uprightWidth = 0;
  function holdWhileSideways() {
    if (innerHeight >= innerWidth) uprightWidth = innerWidth;
    var typing = document.activeElement === document.getElementById("typing");
    document.documentElement.classList.toggle("keyboard", typing && innerWidth === uprightWidth);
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
    document.documentElement.classList.add("drawn");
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
      // Reminders go through the worker where the page cannot notify itself.
      navigator.serviceWorker.ready.then(function (registration) { Module.lumenoWorker = registration; });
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

  // Input wakes a game that idles at a few frames a second (main.cpp).
  ["pointerdown", "keydown", "input", "wheel", "touchstart"].forEach(function (type) {
    document.addEventListener(type, function () {
      if (Module._lumeno_web_wake) Module._lumeno_web_wake();
    }, { capture: true, passive: true });
  });
  window.addEventListener("resize", function () { if (Module._lumeno_web_wake) Module._lumeno_web_wake(); });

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
  // While the game's word is selected (after OK) a change replaces it whole,
  // as the field's own selection does: a screen reader or a paste that sets
  // the field's value sends the new word, not an edit of the old one.
  function fieldChanged() {
    if (composing || !Module._lumeno_web_text) return;
    if (selectedShown && field.value !== mirrored) {
      selectedShown = false;
      if (field.value) sendText(field.value);
      else Module._lumeno_web_key(KEY.backspace);
    } else {
      sendChange(mirrored, field.value);
    }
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
    if (EDITING.indexOf(event.key) >= 0) {
      selectedShown = false;
      return Module._lumeno_web_key(KEY.keep);
    }
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "a")
      return Module._lumeno_web_key(KEY.selectAll);
    var key = keyOf(event);
    if (key < 0) return;
    event.preventDefault();
    Module._lumeno_web_key(key);
  });
  // A tap or click in the field keeps a selected word for editing.
  field.addEventListener("pointerdown", function () {
    selectedShown = false;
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
    fieldLabel.hidden = w <= 0 || h <= 0;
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

  // ---- the mirror: the screen as a document for screen readers -------------
  // The game sends what its screen shows and offers each time that changes
  // (mirrorJson in main.cpp). Pieces are kept by key and changed in place, so
  // a clock that ticks never moves a screen reader's focus off a button.
  var mirror = document.getElementById("mirror");
  var verdict = document.getElementById("verdict");
  var pieces = {};
  function place(e, box) {
    e.style.left = box.x + "px";
    e.style.top = box.y + "px";
    e.style.width = box.w + "px";
    e.style.height = box.h + "px";
  }
  function piece(key, tag, make) {
    var e = pieces[key];
    if (!e || e.tagName !== tag.toUpperCase()) {
      e = document.createElement(tag);
      if (make) make(e);
      pieces[key] = e;
    }
    return e;
  }
  function setText(e, text) { if (e.textContent !== text) e.textContent = text; }
  // After the game's next frame, which takes in what was typed before the press:
  // OK reads the word just typed, as it does for a tap.
  function pressButton(index, tile) {
    if (Module._lumeno_web_wake) Module._lumeno_web_wake();
    requestAnimationFrame(function () {
      if (Module._lumeno_web_press) Module._lumeno_web_press(index, tile ? 1 : 0);
    });
  }
  function tileName(tile) {
    if (tile.kind === "delete") return words.tileDelete;
    if (tile.kind === "clear") return words.tileClear;
    if (tile.kind === "shuffle") return words.tileShuffle;
    return tile.used ? tile.caption + " (" + words.used + ")" : tile.caption;
  }
  function union(boxes) {
    var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    boxes.forEach(function (b) {
      x0 = Math.min(x0, b.x); y0 = Math.min(y0, b.y);
      x1 = Math.max(x1, b.x + b.w); y1 = Math.max(y1, b.y + b.h);
    });
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }
  Module.onMirror = function (view) {
    if (view.language) { if ((view.language === "pt") !== portuguese) speak(view.language === "pt"); }
    var wanted = [], seen = {}, found = [], said = [];
    function keyed(base) {
      seen[base] = (seen[base] || 0) + 1;
      return seen[base] > 1 ? base + "#" + seen[base] : base;
    }
    view.lines.forEach(function (line) {
      if (line.role === "verdict") { said.push(line.text); return; }
      if (line.role === "found") { found.push(line); return; }
      // The word to play with heads the level, for a screen reader's jump by heading.
      var tag = line.role === "word" ? "h2" : "p";
      var e = piece(keyed("line:" + line.role + ":" + (line.role === "text" ? line.text : "")), tag);
      e.className = "mirror-" + line.role;
      setText(e, line.text);
      place(e, line.box);
      wanted.push(e);
    });
    if (found.length) {
      var list = piece("found", "ul");
      list.setAttribute("aria-label", words.found);
      var items = found.map(function (line, i) {
        var item = list.children[i] || list.appendChild(document.createElement("li"));
        setText(item, line.text);
        return item;
      });
      while (list.children.length > items.length) list.lastElementChild.remove();
      place(list, union(found.map(function (l) { return l.box; })));
      wanted.push(list);
    }
    view.buttons.forEach(function (button, index) {
      var e = piece(keyed("button:" + button.name), "button", function (b) {
        b.type = "button";
        b.tabIndex = -1;
        b.addEventListener("click", function () { pressButton(Number(b.dataset.index), false); });
      });
      e.dataset.index = String(index);
      setText(e, button.caption);
      place(e, button.box);
      wanted.push(e);
    });
    if (view.tiles.length) {
      var group = piece("tiles", "div", function (g) { g.setAttribute("role", "group"); });
      group.setAttribute("aria-label", words.letters);
      var buttons = view.tiles.map(function (tile, index) {
        var b = group.children[index];
        if (!b) {
          b = group.appendChild(document.createElement("button"));
          b.type = "button";
          b.tabIndex = -1;
          b.addEventListener("click", function () { pressButton(Number(b.dataset.index), true); });
        }
        b.dataset.index = String(index);
        b.style.position = "absolute";
        setText(b, tileName(tile));
        place(b, tile.box);
        return b;
      });
      while (group.children.length > buttons.length) group.lastElementChild.remove();
      group.style.left = group.style.top = "0px";
      group.style.width = group.style.height = "0px";
      group.style.overflow = "visible";
      wanted.push(group);
    }
    wanted.forEach(function (e, i) {
      if (mirror.children[i] !== e) mirror.insertBefore(e, mirror.children[i] || null);
    });
    while (mirror.children.length > wanted.length) mirror.lastElementChild.remove();
    Object.keys(pieces).forEach(function (k) { if (!pieces[k].isConnected) delete pieces[k]; });
    setText(verdict, said.join(" "));
  };

  // ---- saves the browser will not keep (see pre.js) -------------------------
  var storageNote = document.getElementById("storage-note");
  var storageTold = false;
  Module.onStorageFailed = function (how) {
    if (storageTold) return;
    storageTold = true;
    document.getElementById("storage-text").textContent = how === "write" ? words.storageRefused : words.noStorage;
    storageNote.hidden = false;
  };
  document.getElementById("storage-ok").addEventListener("click", function () { storageNote.hidden = true; });

  // ---- another tab plays (see pre.js) ----------------------------------------
  var elsewhere = document.getElementById("elsewhere");
  var elsewhereText = document.getElementById("elsewhere-text");
  var elsewhereButton = document.getElementById("elsewhere-play");
  var TAKE_OVER = "lumeno-take-over";
  function showElsewhere(text, onPlay) {
    document.getElementById("loading").hidden = true;
    var kept = document.getElementById("kept-splash");
    if (kept) kept.remove();
    elsewhereText.textContent = text;
    elsewhereButton.onclick = onPlay;
    elsewhere.hidden = false;
    mirror.hidden = true;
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
  Module.onPlayingHere = function () {
    elsewhere.hidden = true;
    mirror.hidden = false;
  };
  Module.onStoppedForOtherTab = function () {
    setMenu(false);
    field.hidden = true;
    showElsewhere(words.movedAway, function () {
      sessionStorage.setItem(TAKE_OVER, "1");
      location.reload();
    });
  };

  // ---- the menu: saves and reminders ---------------------------------------
  // The saves and the word books, downloaded and uploaded alike.
  var SAVES = ["FileDataPortugues.dat", "FileDataEnglish.dat", "FileDataAds.dat",
               "WordBookPortugues.txt", "WordBookEnglish.txt"];
  // "FileDataEnglish (1).dat", as a browser names a second download: the
  // game's name it stands for, or "" when it is none.
  function renamedFrom(name) {
    var m = /^(.+?)(?:\s*\(\d+\)|[-_ ]\d+)(\.[a-z]+)$/i.exec(name);
    return m && SAVES.indexOf(m[1] + m[2]) >= 0 ? m[1] + m[2] : "";
  }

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
    var strangers = files.filter(function (f) { return SAVES.indexOf(f.name) < 0; });
    if (strangers.length) {
      var hints = strangers.map(function (f) {
        var original = renamedFrom(f.name);
        return original ? words.renamed(f.name, original) : "";
      }).filter(Boolean);
      note.textContent = hints.length ? hints.join(" ") : words.wrongName;
      return;
    }
    if (!Module.lumenoHolding || Module.lumenoStopped) { note.textContent = words.notHere; return; }
    // Each file is checked by the game's own reader before anything is
    // replaced; one too large is refused before it is read at all.
    var refused = [];
    Promise.all(files.map(function (f) {
      var cap = /\.txt$/.test(f.name) ? Module._lumeno_web_book_cap() : Module._lumeno_web_save_cap();
      if (f.size > cap) { refused.push(f.name + ": " + words.tooLarge); return null; }
      return f.arrayBuffer();
    })).then(function (buffers) {
      files.forEach(function (f, i) {
        if (!buffers[i]) return;
        var why = checkSave(f.name, new Uint8Array(buffers[i]));
        if (!why) return;
        // The reader's own words are for the console; the player is told plainly.
        console.warn("lumeno: " + f.name + " refused: " + why);
        refused.push(f.name + ": " + (/^larger than/.test(why) ? words.tooLarge : words.damaged));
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
