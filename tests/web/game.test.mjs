// game.test.mjs: the web build played in a real browser.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  centre, click, launch, openGame, readSave, shots, shown, startEnglish, state, tap, waitElement,
  waitSaved, waitScreen,
} from "./harness.mjs";

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

test("a level is won by typing; the next-level and free-spin screens follow; a reload keeps it", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openGame(context, run.url);
  const firstFrameMs = await page.evaluate(() => Module.lumenoFirstFrameMs);
  assert.equal((await state(page)).screen, "Splash");
  // WebGL in the headless browser, and a sound device.
  assert.ok(page.logs.includes("lumeno: drawing with opengles2"), page.logs.join("\n"));
  assert.ok(!page.logs.some((l) => l.startsWith("no audio")), page.logs.join("\n"));
  await startEnglish(page);
  // The rules panel covers the board, and the page's field goes with the game's.
  await waitElement(page, "ButtonRegrasOk");
  assert.ok(await page.locator("#typing").isHidden());
  await click(page, "ButtonRegrasOk");
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.screenshot({ path: join(shots, "level-390x844.png") });

  // The page's field has the keyboard and lies over the game's input.
  const field = page.locator("#typing");
  assert.ok(await field.evaluate((f) => document.activeElement === f));
  const entrada = await waitElement(page, "Entrada");
  const box = await field.boundingBox();
  const canvas = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.x - canvas.x - entrada.x) < 1.5 && Math.abs(box.y - canvas.y - entrada.y) < 1.5);

  // After OK the word is selected: the next key replaces it, an arrow keeps it.
  await page.keyboard.type("hitz");
  await waitElement(page, "Entrada", "hitz");
  await page.keyboard.press("Enter");
  await waitElement(page, "Errado");
  await page.waitForFunction(() => document.getElementById("typing").selectionStart === 0);
  await page.keyboard.type("th");
  await waitElement(page, "Entrada", "th");
  await page.keyboard.press("Control+A");
  await page.keyboard.type("hitz");
  await waitElement(page, "Entrada", "hitz");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("typing").selectionStart === 0);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("s");
  await waitElement(page, "Entrada", "hits");
  await page.keyboard.press("Enter");
  await waitElement(page, "Certo");
  await waitElement(page, "ImgNextLevel");
  const medals = (await waitElement(page, "GeralApi2.TextMedal")).text;
  assert.equal(medals, "x4");
  await click(page, "ButtonNextLevel");
  await waitScreen(page, "freeLuck");
  await click(page, "ButtonOk");
  await waitScreen(page, "English");
  await waitElement(page, "TextGeral", "level:2");

  await waitSaved(page);
  const before = await readSave(page, "FileDataEnglish.dat");
  assert.ok(before && before.length > 0);
  writeFileSync(join(run.scratch, "lumeno-web-level2.dat"), Buffer.from(before));

  // Closing the tab and coming back: the saves come from IndexedDB, byte for byte.
  await page.close();
  const again = await openGame(context, run.url);
  assert.deepEqual(await readSave(again, "FileDataEnglish.dat"), before);
  await startOrResume(again);
  await waitElement(again, "TextGeral", "level:2");
  assert.deepEqual(again.errors, []);
  console.log(`first frame after ${firstFrameMs.toFixed(0)} ms`);
  await context.close();
});

// A new player on a phone picks a language and a theme.
async function startByTouch(page, language, theme, screen) {
  await waitScreen(page, "EscolhaOIdioma");
  await tap(page, language);
  await waitElement(page, theme);
  await tap(page, theme);
  await waitScreen(page, screen);
}

// Taps the first unused letter tile of that letter, or the control of that kind.
async function tapTile(page, which) {
  const t = (await state(page)).tiles.find((x) => x.kind === which || (x.kind === "letter" && x.letter === which && !x.used));
  assert.ok(t, `a tile ${which}`);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + t.x + t.w / 2, box.y + t.y + t.h / 2);
}

// A returning player may see the language screen again (the game asks on every start).
async function startOrResume(page) {
  await page.waitForFunction(() => ["EscolhaOIdioma", "English"].includes(Module.lumenoState().screen));
  if ((await state(page)).screen === "EscolhaOIdioma") {
    await click(page, "English");
    if (await page.waitForFunction(() => {
      const s = Module.lumenoState();
      return s.screen === "English" || s.elements.some((e) => e.name === "buttonNight") ? s.screen : null;
    }).then((h) => h.jsonValue()) !== "English") await click(page, "buttonNight");
  }
  await waitScreen(page, "English");
}

test("a phone plays in Portuguese by touch: the on-screen keyboard and the letter tiles", async () => {
  const context = await run.browser.newContext({
    viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    locale: "pt-BR",
  });
  const page = await openGame(context, run.url);
  await startByTouch(page, "Portuguese", "buttonDia", "Portugues");
  await waitElement(page, "TextGeral", "nivel:1");
  await tap(page, "ButtonRegrasOk");
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.screenshot({ path: join(shots, "level-540x960.png") });

  // A tap on the game's field lands on the page's field, which raises the keyboard.
  const p = await centre(page, "Entrada");
  await page.evaluate(() => document.activeElement.blur());
  await page.touchscreen.tap(p.x, p.y);
  assert.ok(await page.locator("#typing").evaluate((f) => document.activeElement === f));
  // Phone keyboards send text without key events.
  await page.keyboard.insertText("la");
  await waitElement(page, "Entrada", "la");

  // The letter tiles type by touch, and the page's field follows the game's text.
  const tile = (which) => tapTile(page, which);
  assert.deepEqual((await state(page)).tiles.map((t) => t.letter || t.kind),
    ["A", "L", "G", "O", "delete", "clear", "shuffle"]);
  // OK leaves the word selected, in the page's field too: a tile tap replaces it.
  await tap(page, "Ok");
  await page.waitForFunction(() => {
    const f = document.getElementById("typing");
    return f.value === "la" && f.selectionStart === 0 && f.selectionEnd === 2;
  });
  await tile("L");
  await waitElement(page, "Entrada", "L");
  await page.waitForFunction(() => document.getElementById("typing").value === "L");
  await tile("clear");
  await waitElement(page, "Entrada", "");
  for (const letter of ["L", "A", "G"]) await tile(letter);
  await waitElement(page, "Entrada", "LAG");
  await tile("delete");
  await waitElement(page, "Entrada", "LA");
  await page.waitForFunction(() => document.getElementById("typing").value === "LA");
  await page.keyboard.insertText("go");
  await waitElement(page, "Entrada", "LAgo");
  // Every letter of the word is in: no tile has one left.
  assert.ok((await state(page)).tiles.filter((t) => t.kind === "letter").every((t) => t.used));
  await tap(page, "Ok");
  await waitElement(page, "Certo");
  await waitElement(page, "ImgNextLevel");
  await tap(page, "ButtonNextLevel");
  await waitScreen(page, "freeLuck");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The smallest phones: 320 x 568, and 360 x 640 with a notch and a home bar
// (safe areas 24 and 48 px). Everything a player taps on the level screen and
// its panels is at least 44 CSS px each way, and inside the canvas.
const SMALL_PHONES = [
  { viewport: { width: 320, height: 568 }, insets: null },
  { viewport: { width: 360, height: 640 }, insets: { top: 24, bottom: 48, left: 0, right: 0 } },
];

async function smallPhone(size) {
  const context = await run.browser.newContext({
    viewport: size.viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  if (size.insets) {
    context.on("page", async (p) => {
      const cdp = await context.newCDPSession(p);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: size.insets });
    });
  }
  return context;
}

for (const size of SMALL_PHONES) {
  const name = `${size.viewport.width}x${size.viewport.height}${size.insets ? " with safe areas" : ""}`;
  test(`at ${name} everything a player taps is thumb-sized; shuffle reorders the tiles`, async () => {
    const context = await smallPhone(size);
    const page = await openGame(context, run.url);
    await startByTouch(page, "English", "buttonNight", "English");
    const canvas = await page.locator("#canvas").boundingBox();
    const measured = [];
    const measure = async (where, names) => {
      const s = await state(page);
      for (const n of names) {
        const e = s.elements.find((x) => x.name === n);
        assert.ok(e, `${where}: ${n} shown`);
        measured.push({ what: `${where}: ${n}`, ...e });
      }
      return s;
    };
    await measure("rules", ["ButtonRegrasOk"]);
    await tap(page, "ButtonRegrasOk");
    await page.waitForFunction(() => Module.lumenoState().tiles.length > 0);
    await page.screenshot({ path: join(shots, `level-${name.replace(/ /g, "-")}.png`) });
    const toolbar = ["ButtonRegras", "ButtonEngrenagem", "ButtonQuest", "ButtonShop", "ButtonContinue"];
    const s = await measure("level", ["Ok", ...toolbar]);
    for (const t of s.tiles) measured.push({ what: `tile ${t.letter || t.kind}`, ...t });
    assert.ok(s.tiles.some((t) => t.kind === "delete") && s.tiles.some((t) => t.kind === "clear"));
    // Each tap on shuffle shows the same letters in another order.
    const letters = async () => (await state(page)).tiles.filter((t) => t.kind === "letter").map((t) => t.letter).join("");
    let before = await letters();
    for (let i = 0; i < 3; i++) {
      await tapTile(page, "shuffle");
      await page.waitForFunction((b) => Module.lumenoState().tiles.filter((t) => t.kind === "letter").map((t) => t.letter).join("") !== b, before);
      const now = await letters();
      assert.deepEqual([...now].sort(), [...before].sort());
      before = now;
    }
    await tap(page, "ButtonEngrenagem");
    await waitElement(page, "ButtonInstagram");
    await measure("settings", ["ButtonOn", "ButtonInstagram", "ButtonFacebook", "ButtonTwiter", "ButtonAvaliar",
      "ButtonPolicyPrivacy", "ButtonBook"]);
    await page.screenshot({ path: join(shots, `settings-${name.replace(/ /g, "-")}.png`) });
    await tap(page, "ButtonBook");
    await waitElement(page, "BookClose");
    await measure("word book", ["BookClose"]);  // its arrows show only for a longer book
    await tap(page, "BookClose");
    await page.waitForFunction(() => !Module.lumenoState().elements.some((e) => e.name === "BookClose"));
    for (const m of measured) {
      assert.ok(m.w >= 44 && m.h >= 44, `${m.what} is ${m.w.toFixed(1)}x${m.h.toFixed(1)} CSS px`);
      assert.ok(m.x >= 0 && m.y >= 0 && m.x + m.w <= canvas.width + 0.5 && m.y + m.h <= canvas.height + 0.5, m.what);
    }
    // The canvas keeps clear of the home bar.
    if (size.insets) assert.ok(canvas.y + canvas.height <= size.viewport.height - size.insets.bottom + 0.5);

    assert.equal((await waitElement(page, "TextWordActive")).text, "THIS");
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test("saves download from the menu and upload into another browser", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 }, acceptDownloads: true });
  const page = await openGame(context, run.url);
  // Another player's level-2 file, as the first test kept it.
  const file = join(run.scratch, "lumeno-web-level2.dat");
  const bytes = Array.from(readFileSync(file));
  const wrong = join(run.scratch, "notes.txt");
  writeFileSync(wrong, "x");
  await page.click("#menu-button");
  await page.setInputFiles("#upload-files", wrong);
  await page.waitForFunction(() => document.getElementById("menu-note").textContent.length > 0);
  assert.equal(await readSave(page, "notes.txt"), null);

  const copy = join(run.scratch, "upload", "FileDataEnglish.dat");
  mkdirSync(join(run.scratch, "upload"), { recursive: true });
  writeFileSync(copy, Buffer.from(bytes));
  const reloaded = page.waitForEvent("load");
  await page.setInputFiles("#upload-files", copy);
  await reloaded;
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.deepEqual(await readSave(page, "FileDataEnglish.dat"), bytes);
  await startOrResume(page);
  await waitElement(page, "TextGeral", "level:2");

  // And back out: the download is the file the game keeps.
  await page.click("#menu-button");
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.click('.save-download[data-file="FileDataEnglish.dat"]'),
  ]);
  assert.equal(download.suggestedFilename(), "FileDataEnglish.dat");
  const saved = join(run.scratch, "lumeno-web-download.dat");
  await download.saveAs(saved);
  assert.deepEqual(Array.from(readFileSync(saved)), await readSave(page, "FileDataEnglish.dat"));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("an upload with a damaged or oversized file replaces no save and says which file and why", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openGame(context, run.url);
  await startEnglish(page);
  await waitSaved(page);
  const english = await readSave(page, "FileDataEnglish.dat");
  const ads = await readSave(page, "FileDataAds.dat");
  const folder = join(run.scratch, "upload-refused");
  mkdirSync(folder, { recursive: true });
  // A good level-2 save (the first test kept it) beside a damaged ads file.
  const good = join(folder, "FileDataEnglish.dat");
  writeFileSync(good, readFileSync(join(run.scratch, "lumeno-web-level2.dat")));
  const damaged = join(folder, "FileDataAds.dat");
  writeFileSync(damaged, "hello");
  const huge = join(folder, "FileDataPortugues.dat");
  writeFileSync(huge, Buffer.alloc(1 << 20));
  const loads = [];
  page.on("load", () => loads.push(1));
  const note = () => page.evaluate(() => document.getElementById("menu-note").textContent);

  for (const [files, culprit, why] of [
    [[good, damaged], "FileDataAds.dat", "is not a Lumeno file, or it is damaged"],
    [[huge], "FileDataPortugues.dat", "larger than any file of the game"],
    [[good, huge], "FileDataPortugues.dat", "larger than any file of the game"],
  ]) {
    await page.click("#menu-button");
    await page.setInputFiles("#upload-files", files);
    await page.waitForFunction(() => document.getElementById("menu-note").textContent.length > 0);
    const said = await note();
    assert.ok(said.includes(culprit) && said.includes(why), said);
    assert.deepEqual(await readSave(page, "FileDataEnglish.dat"), english);
    assert.deepEqual(await readSave(page, "FileDataAds.dat"), ads);
    await page.click("#menu-button");  // closed again, which clears the note
  }
  // The game plays on, its saves in IndexedDB untouched: a reload finds level 1.
  assert.deepEqual(loads, []);
  assert.equal((await state(page)).screen, "English");
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.deepEqual(await readSave(page, "FileDataEnglish.dat"), english);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the word book downloads and uploads from the menu; a damaged book never replaces a good one", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 }, acceptDownloads: true });
  const page = await openGame(context, run.url);
  await startEnglish(page);
  await click(page, "ButtonRegrasOk");
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.keyboard.type("hits");
  await page.keyboard.press("Enter");
  await waitElement(page, "Certo");
  await page.waitForFunction(() => Module.FS.analyzePath("/data/WordBookEnglish.txt").exists);
  const book = await readSave(page, "WordBookEnglish.txt");

  await page.click("#menu-button");
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.click('.save-download[data-file="WordBookEnglish.txt"]'),
  ]);
  assert.equal(download.suggestedFilename(), "WordBookEnglish.txt");
  const folder = join(run.scratch, "books");
  mkdirSync(folder, { recursive: true });
  const kept = join(folder, "kept.txt");
  await download.saveAs(kept);
  assert.deepEqual(Array.from(readFileSync(kept)), book);

  const note = () => page.evaluate(() => document.getElementById("menu-note").textContent);
  const damaged = join(folder, "WordBookEnglish.txt");
  writeFileSync(damaged, "not a book at all");
  const renamed = join(folder, "FileDataEnglish (1).dat");
  writeFileSync(renamed, "x");
  for (const [file, said] of [
    [damaged, /WordBookEnglish\.txt: is not a Lumeno file, or it is damaged/],
    [renamed, /FileDataEnglish \(1\)\.dat: the browser renamed this file.*Rename it FileDataEnglish\.dat/],
  ]) {
    await page.setInputFiles("#upload-files", file);
    await page.waitForFunction(() => document.getElementById("menu-note").textContent.length > 0);
    assert.match(await note(), said);
    assert.deepEqual(await readSave(page, "WordBookEnglish.txt"), book);
    await page.click("#menu-button");
    await page.click("#menu-button");  // closed and opened again, which clears the note
  }

  // The good book goes back in whole; the page starts again with it.
  writeFileSync(damaged, readFileSync(kept));
  const reloaded = page.waitForEvent("load");
  await page.setInputFiles("#upload-files", damaged);
  await reloaded;
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.deepEqual(await readSave(page, "WordBookEnglish.txt"), book);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a second tab waits; playing there stops the first tab with a notice, and never two write", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const first = await openGame(context, run.url);
  await startEnglish(first);
  await waitSaved(first);

  const second = await context.newPage();
  second.errors = [];
  second.on("pageerror", (e) => second.errors.push(e.message));
  await second.goto(run.url);
  await second.waitForSelector("#elsewhere:not([hidden])");
  assert.match(await second.textContent("#elsewhere-text"), /another tab|outra aba/);
  // It has not started, nor read the saves, and the first tab plays on.
  assert.equal(await second.evaluate(() => Module.lumenoHolding || Module.lumenoFirstFrameMs > 0), false);
  assert.equal(await readSave(second, "FileDataEnglish.dat"), null);
  assert.equal((await state(first)).screen, "English");
  // Its menu cannot upload over the first tab's saves either.
  const upload = join(run.scratch, "upload-second-tab");
  mkdirSync(upload, { recursive: true });
  writeFileSync(join(upload, "FileDataEnglish.dat"), readFileSync(join(run.scratch, "lumeno-web-level2.dat")));
  await second.setInputFiles("#upload-files", join(upload, "FileDataEnglish.dat"));
  await second.waitForFunction(() => document.getElementById("menu-note").textContent.length > 0);
  assert.match(await second.textContent("#menu-note"), /another tab|outra aba/);

  // Progress made in the first tab up to the last moment reaches the second.
  await first.evaluate(() => Module.FS.writeFile("/data/last-moment.txt", "x"));
  await first.evaluate(() => Module.lumenoSync());
  await second.click("#elsewhere-play");
  await first.waitForSelector("#elsewhere:not([hidden])");
  assert.match(await first.textContent("#elsewhere-text"), /another tab|outra aba/);
  await second.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.equal(await second.isHidden("#elsewhere"), true);
  assert.deepEqual(await readSave(second, "FileDataEnglish.dat"), await readSave(first, "FileDataEnglish.dat"));
  assert.notEqual(await readSave(second, "last-moment.txt"), null);

  // The stopped tab writes nothing more: its loop is paused and a copy does nothing.
  const syncs = await first.evaluate(() => Module.lumenoSyncs);
  await first.evaluate(() => { Module.FS.writeFile("/data/stale.txt", "x"); Module.lumenoSync(); });
  await first.waitForTimeout(300);
  assert.equal(await first.evaluate(() => Module.lumenoSyncs), syncs);
  assert.equal(await first.evaluate(() => Module.lumenoSyncIdle()), true);
  await startOrResume(second);
  await waitSaved(second);
  await second.reload();
  await second.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.equal(await readSave(second, "stale.txt"), null);

  // Closing the tab that plays lets a waiting one start by itself.
  const third = await context.newPage();
  await third.goto(run.url);
  await third.waitForSelector("#elsewhere:not([hidden])");
  await second.close();
  await third.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.deepEqual(first.errors, []);
  assert.deepEqual(second.errors, []);
  await context.close();
});

test("links open in a new tab and the game stays", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  await context.route("https://lumeno.example/**", (r) => r.fulfill({ body: "page", contentType: "text/html" }));
  const page = await openGame(context, run.url);
  await waitScreen(page, "EscolhaOIdioma");
  await click(page, "Portuguese");
  await waitElement(page, "buttonDia");
  await click(page, "buttonDia");
  await waitScreen(page, "Portugues");
  if (await shown(page, "ButtonRegrasOk")) await click(page, "ButtonRegrasOk");
  // Turned to landscape: the canvas follows and clicks still land.
  const narrow = (await page.locator("#canvas").boundingBox()).width;
  await page.setViewportSize({ width: 900, height: 600 });
  await page.waitForFunction((w) => {
    const c = document.getElementById("canvas");
    const width = c.getBoundingClientRect().width;
    return width !== w && Math.abs(c.width - width) < 1;
  }, narrow);
  await click(page, "ButtonEngrenagem");
  await waitElement(page, "ButtonInstagram");
  const [tab] = await Promise.all([context.waitForEvent("page"), click(page, "ButtonInstagram")]);
  await tab.waitForLoadState();
  assert.equal(tab.url(), "https://lumeno.example/instagram");
  assert.equal(await tab.evaluate(() => window.opener), null);
  assert.equal((await state(page)).screen, "Portugues");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a resized canvas is drawn again until its art is sharp", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openGame(context, run.url);
  await waitScreen(page, "EscolhaOIdioma");
  await page.waitForFunction(() => Module.lumenoState().sharp);
  // The screen stands still: only the new size can make the game draw again.
  const narrow = (await page.locator("#canvas").boundingBox()).width;
  await page.setViewportSize({ width: 430, height: 932 });
  await page.waitForFunction((w) => {
    const c = document.getElementById("canvas");
    return c.getBoundingClientRect().width !== w && Math.abs(c.width - c.getBoundingClientRect().width) < 1;
  }, narrow);
  // A few frames later the art is rasterised again at the new size.
  const sharp = await page.evaluate(() => new Promise((done) => {
    let count = 10;
    const step = () => (--count <= 0 ? done(Module.lumenoState().sharp) : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }));
  assert.equal(sharp, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

const PENDING_REMINDER = "/data/reminder.pending";

// The game schedules its reminder at start-up, hours ahead; this brings it due.
async function bringReminderDue(page) {
  await page.waitForFunction((p) => Module.FS.analyzePath(p).exists, PENDING_REMINDER);
  await page.evaluate((p) => {
    const text = new TextDecoder().decode(Module.FS.readFile(p));
    Module.FS.writeFile(p, text.replace(/^fire=.*$/m, "fire=2001-01-01T00:00:00"));
  }, PENDING_REMINDER);
}

function animationFrames(page, n) {
  return page.evaluate((count) => new Promise((done) => {
    const step = () => (--count <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

test("a due reminder waits for the permission, then shows once", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  // The browser's notifications, recorded; the test decides the permission.
  await context.addInitScript(() => {
    window.shownNotifications = [];
    window.notificationPermission = "default";
    window.Notification = class {
      constructor(title, options) { window.shownNotifications.push({ title, body: options.body }); }
      static get permission() { return window.notificationPermission; }
      static requestPermission() { return Promise.resolve(window.notificationPermission); }
    };
  });
  const page = await openGame(context, run.url);
  await bringReminderDue(page);

  // Two seconds of frames, longer than the game waits between looks.
  const frames = (n) => animationFrames(page, n);
  await frames(120);
  assert.deepEqual(await page.evaluate(() => window.shownNotifications), []);
  assert.ok(await page.evaluate((p) => Module.FS.analyzePath(p).exists, PENDING_REMINDER));

  await page.evaluate(() => { window.notificationPermission = "granted"; });
  await page.waitForFunction(() => window.shownNotifications.length > 0);
  await frames(120);
  const shownList = await page.evaluate(() => window.shownNotifications);
  assert.equal(shownList.length, 1);
  assert.equal(shownList[0].title, "Lumeno");
  assert.ok(shownList[0].body.length > 0);
  assert.equal(await page.evaluate((p) => Module.FS.analyzePath(p).exists, PENDING_REMINDER), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("where the Notification constructor throws, as on phones, the reminder goes through the service worker", async () => {
  const context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  // The phone's browser: permission granted, the constructor refused; the
  // worker's notifications are recorded.
  await context.addInitScript(() => {
    window.constructed = 0;
    window.workerNotifications = [];
    window.Notification = class {
      constructor() { window.constructed++; throw new TypeError("Illegal constructor"); }
      static get permission() { return "granted"; }
      static requestPermission() { return Promise.resolve("granted"); }
    };
    ServiceWorkerRegistration.prototype.showNotification = function (title, options) {
      window.workerNotifications.push({ title, body: options.body, icon: options.icon });
      return Promise.resolve();
    };
  });
  const page = await openGame(context, run.url);
  await page.waitForFunction(() => Module.lumenoWorker !== undefined);
  await bringReminderDue(page);
  await page.waitForFunction(() => window.workerNotifications.length > 0);
  await animationFrames(page, 120);
  const shownList = await page.evaluate(() => window.workerNotifications);
  assert.equal(shownList.length, 1);
  assert.equal(shownList[0].title, "Lumeno");
  assert.ok(shownList[0].body.length > 0);
  assert.ok(await page.evaluate(() => window.constructed > 0));
  assert.equal(await page.evaluate((p) => Module.FS.analyzePath(p).exists, PENDING_REMINDER), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a level at play keeps its picture and draws again only where the clock changed", async () => {
  const context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const page = await openGame(context, run.url);
  await startEnglish(page);
  await click(page, "ButtonRegrasOk");
  await page.mouse.move(0, 0);
  // Ten seconds without a key and the caret holds still: only the clock moves.
  await page.waitForFunction(() => performance.now() - Module.lumenoFirstFrameMs > 11000, null, { timeout: 20000 });
  const canvas = await page.locator("#canvas").boundingBox();
  const clock = await waitElement(page, "attTempoSeg");
  const below = { x: canvas.x, y: canvas.y + clock.y + clock.h, width: canvas.width, height: canvas.height - clock.y - clock.h };
  const around = { x: canvas.x + clock.x, y: canvas.y + clock.y, width: clock.w, height: clock.h };
  const tick = async () => {
    const was = (await state(page)).elements.find((e) => e.name === "attTempoSeg").text;
    await page.waitForFunction((t) => Module.lumenoState().elements.find((e) => e.name === "attTempoSeg").text !== t, was);
    await animationFrames(page, 3);
    const now = await state(page);
    return { picture: now.picture, clock: await page.screenshot({ clip: around }), rest: await page.screenshot({ clip: below }) };
  };
  const first = await tick();
  const second = await tick();
  assert.ok(["repaired", "kept"].includes(second.picture), second.picture);
  assert.notDeepEqual(second.clock, first.clock);
  assert.deepEqual(second.rest, first.rest);
  assert.deepEqual(page.errors, []);
  await context.close();
});
