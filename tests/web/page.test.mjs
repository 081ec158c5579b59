// page.test.mjs: the page around the game on a phone: installable, offline,
// the loading bar, the splash kept for a return visit, the bars' colour, taps
// beside the game, held sideways.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  click, launch, openGame, shots, shown, site, state, tap, waitElement, waitScreen,
} from "./harness.mjs";

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

async function startEnglish(page, theme, act = click) {
  await waitScreen(page, "EscolhaOIdioma");
  await act(page, "English");
  await waitElement(page, theme);
  await act(page, theme);
  await waitScreen(page, "English");
  await waitElement(page, "TextGeral");
}

const bodyColour = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
const rgb = (hex) => `rgb(${parseInt(hex.slice(1, 3), 16)}, ${parseInt(hex.slice(3, 5), 16)}, ${parseInt(hex.slice(5, 7), 16)})`;
// A point in the bar below the canvas, page coordinates.
async function belowCanvas(page) {
  const canvas = await page.locator("#canvas").boundingBox();
  const viewport = page.viewportSize();
  assert.ok(viewport.height - (canvas.y + canvas.height) > 40, "a bar below the game");
  return { x: viewport.width / 2, y: (canvas.y + canvas.height + viewport.height) / 2 };
}

test("the page is installable and, after one visit, starts and plays offline; a new build replaces the cache", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openGame(context, run.url);
  const manifestUrl = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
  const manifest = await (await page.request.get(manifestUrl)).json();
  assert.equal(manifest.name, "Lumeno");
  assert.equal(manifest.short_name, "Lumeno");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9A-Fa-f]{6}$/);
  // An id, so a later change of start_url keeps the installed app the same one.
  assert.equal(manifest.id, "./");
  const icons = [[192, undefined], [512, undefined], [512, "maskable"]];
  for (const [size, purpose] of icons) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
    assert.ok(icon, `an icon of ${size} ${purpose || ""}`);
    const png = await (await page.request.get(new URL(icon.src, manifestUrl).href)).body();
    // The PNG's own header: width and height, big-endian, at bytes 16 and 20.
    assert.equal(png.readUInt32BE(16), size);
    assert.equal(png.readUInt32BE(20), size);
  }

  // The service worker takes the page and keeps every published file.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const worker = readFileSync(join(site, "sw.js"), "utf8");
  const version = worker.match(/const VERSION = "([0-9a-f]{16})"/)[1];
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.deepEqual(kept.names, [`lumeno-${version}`]);
  for (const file of ["/", "/index.html", "/page.js", "/page.css", "/lumeno.js", "/lumeno.wasm",
                      "/lumeno.pack", "/manifest.webmanifest", "/io.github.lumeno.Lumeno-192.png"])
    assert.ok(kept.urls.includes(file), `${file} kept: ${kept.urls.join(" ")}`);
  assert.ok(!kept.urls.some((u) => /^\/(app|deps|shots)\//.test(u)), kept.urls.join(" "));

  // No network at all: the reload starts from the kept files and plays.
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await startEnglish(page, "buttonNight");
  assert.deepEqual(page.errors, []);

  // A new build (its worker differs): once the old page is gone, the new cache is the only one.
  await context.setOffline(false);
  run.replace("/sw.js", worker.replace(version, "0123456789abcdef"));
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  });
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration.waiting !== null || (await caches.keys()).includes("lumeno-0123456789abcdef");
  });
  await page.close();
  const again = await context.newPage();
  await again.goto(run.url);
  await again.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === "lumeno-0123456789abcdef";
  });
  await context.close();
});

test("nothing on the page shifts while it loads and the game starts", async () => {
  const context = await run.browser.newContext(phone);
  await context.addInitScript(() => {
    window.shifts = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (!e.hadRecentInput) window.shifts.push({ value: e.value, what: e.sources.map((s) => s.node && s.node.id) });
      }
    }).observe({ type: "layout-shift", buffered: true });
  });
  // A phone's slower start: the page is drawn well before the program arrives.
  context.on("page", async (p) => {
    const cdp = await context.newCDPSession(p);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
      { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
  });
  const page = await openGame(context, run.url);
  await waitScreen(page, "EscolhaOIdioma");
  const shifts = await page.evaluate(() => window.shifts);
  const total = shifts.reduce((sum, s) => sum + s.value, 0);
  assert.ok(total < 0.01, `layout shift ${total.toFixed(3)}: ${JSON.stringify(shifts)}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Every control of the page's own, at least 44 CSS px each way, on the
// smallest phones: 320 x 568, and 360 x 640 with a notch and a home bar.
test("the page's own controls are thumb-sized on small phones, safe areas and all", async () => {
  const sizes = [
    { viewport: { width: 320, height: 568 }, insets: null },
    { viewport: { width: 360, height: 640 }, insets: { top: 24, bottom: 48, left: 0, right: 0 } },
  ];
  for (const { viewport, insets } of sizes) {
    const context = await run.browser.newContext({ ...phone, viewport });
    if (insets) {
      context.on("page", async (p) => {
        const cdp = await context.newCDPSession(p);
        await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
      });
    }
    const page = await openGame(context, run.url);
    const second = await context.newPage();
    await second.goto(run.url);
    await second.locator("#elsewhere-play").waitFor();
    await page.locator("#menu-button").click();
    await page.locator("#menu").waitFor();
    const measure = (p, selector) => p.locator(selector).evaluateAll((all) => all
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => { const r = e.getBoundingClientRect(); return { what: e.id || e.textContent.trim(), w: r.width, h: r.height, bottom: r.bottom }; }));
    const measured = [...await measure(page, "#menu-button, #menu button, #menu a"),
                      ...await measure(second, "#elsewhere-play")];
    assert.ok(measured.length >= 9, JSON.stringify(measured));
    for (const m of measured) {
      assert.ok(m.w >= 44 && m.h >= 44, `${viewport.width}x${viewport.height}: ${m.what} is ${m.w.toFixed(1)}x${m.h.toFixed(1)}`);
      assert.ok(m.bottom <= viewport.height - (insets ? insets.bottom : 0) + 0.5, `${m.what} clear of the home bar`);
    }
    await context.close();
  }
});

test("the loading bar counts the bytes of the program and the pack", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  // Every value the bar shows, as it shows it.
  await context.addInitScript(() => {
    window.barValues = [];
    document.addEventListener("DOMContentLoaded", () => {
      const bar = document.getElementById("loading-bar");
      new MutationObserver(() => window.barValues.push(Number(bar.getAttribute("aria-valuenow"))))
        .observe(bar, { attributes: true, attributeFilter: ["aria-valuenow"] });
    });
  });
  const page = await context.newPage();
  // A slow line: a few megabits a second, so the bar has time to move.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 20, downloadThroughput: 2_000_000, uploadThroughput: 500_000,
  });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(run.url);
  await page.waitForFunction(() => document.getElementById("loading-bar").getAttribute("aria-valuenow") !== "0");
  await page.screenshot({ path: join(shots, "loading-390x844.png") });
  assert.ok(await page.locator("#loading").isVisible());
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  assert.ok(await page.locator("#loading").isHidden());
  const values = [...new Set(await page.evaluate(() => window.barValues))];
  assert.ok(values.length >= 4, `the bar moved: ${values}`);
  assert.deepEqual(values, [...values].sort((a, b) => a - b), `never backwards: ${values}`);
  assert.equal(values.at(-1), 100);
  assert.ok(values[0] < 50, `from the start: ${values}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("on a tall phone the bars take the screen's colour, and a tap there closes the settings", async () => {
  const context = await run.browser.newContext(phone);
  const page = await openGame(context, run.url);
  // The splash and the language screen: their own backdrop.
  await waitScreen(page, "EscolhaOIdioma");
  assert.equal(await bodyColour(page), rgb("#1E2A4A"));
  await page.screenshot({ path: join(shots, "language-390x844.png") });
  await startEnglish(page, "buttonDay", tap);
  if (await shown(page, "ButtonRegrasOk")) await tap(page, "ButtonRegrasOk");
  await page.waitForFunction((c) => getComputedStyle(document.body).backgroundColor === c, rgb("#8ED1F2"));
  const bar = await belowCanvas(page);
  // The bar is the page's, not a black strip of the canvas.
  assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, bar), "stage");
  await page.screenshot({ path: join(shots, "level-day-390x844.png") });

  // A tap in the bar with nothing open does nothing.
  await page.touchscreen.tap(bar.x, bar.y);
  await tap(page, "ButtonEngrenagem");
  await waitElement(page, "TextEngrenagemFechar");
  // The panel's dimmed backdrop reaches into the bars: #8ED1F2 under black at 0xCC.
  await page.waitForFunction((c) => getComputedStyle(document.body).backgroundColor === c, rgb("#1C2A30"));
  await page.screenshot({ path: join(shots, "settings-390x844.png") });
  await page.touchscreen.tap(bar.x, bar.y);
  await page.waitForFunction(() => !Module.lumenoState().elements.some((e) => e.name === "TextEngrenagemFechar"));
  await page.waitForFunction((c) => getComputedStyle(document.body).backgroundColor === c, rgb("#8ED1F2"));
  assert.equal((await page.evaluate(() => Module.lumenoState())).screen, "English");

  // The rules panel has no "tap outside": a tap beside it leaves it open.
  await tap(page, "ButtonRegras");
  await waitElement(page, "ButtonRegrasOk");
  await page.touchscreen.tap(bar.x, bar.y);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.ok(await shown(page, "ButtonRegrasOk"));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the night theme colours the bars too, and the page keeps clear of the safe areas", async () => {
  const context = await run.browser.newContext(phone);
  // A phone with a notch and a home bar, as the browser reports them to env().
  context.on("page", async (p) => {
    const cdp = await context.newCDPSession(p);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  });
  const page = await openGame(context, run.url);
  await startEnglish(page, "buttonNight", tap);
  if (await shown(page, "ButtonRegrasOk")) await tap(page, "ButtonRegrasOk");
  await page.waitForFunction((c) => getComputedStyle(document.body).backgroundColor === c, rgb("#1C2541"));
  const header = await page.locator("#bar").boundingBox();
  const canvas = await page.locator("#canvas").boundingBox();
  assert.ok(header.y >= 47, `the bar below the notch: ${header.y}`);
  assert.ok(canvas.y + canvas.height <= 844 - 34 + 0.5, `the game above the home bar: ${canvas.y + canvas.height}`);
  assert.ok(Math.abs(canvas.width * 16 - canvas.height * 9) < 16, "the game keeps its shape");
  await page.screenshot({ path: join(shots, "level-night-390x844.png") });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("turned sideways, a phone is asked to turn upright; upright again, the game is back", async () => {
  const context = await run.browser.newContext({ ...phone, viewport: { width: 844, height: 390 } });
  const page = await openGame(context, run.url);
  const notice = page.locator("#turn");
  await notice.waitFor({ state: "visible" });
  assert.match(await notice.innerText(), /Turn your phone upright/);
  await page.screenshot({ path: join(shots, "sideways-844x390.png") });
  // The game waits meanwhile: the splash, 3.5 seconds long, is still there after 4.
  await page.waitForTimeout(4000);
  assert.equal((await state(page)).screen, "Splash");
  await page.setViewportSize({ width: 360, height: 640 });
  await notice.waitFor({ state: "hidden" });
  await waitScreen(page, "EscolhaOIdioma");
  await page.screenshot({ path: join(shots, "language-360x640.png") });
  await startEnglish(page, "buttonDay", tap);
  if (await shown(page, "ButtonRegrasOk")) await tap(page, "ButtonRegrasOk");
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.screenshot({ path: join(shots, "level-360x640.png") });

  // A browser that makes room for the soft keyboard by shrinking the page: as
  // wide as before, typing in the word box. No notice, and the clock runs on.
  const clock = async () => (await waitElement(page, "attTempoSeg")).text;
  await page.locator("#typing").focus();
  await page.setViewportSize({ width: 360, height: 300 });
  const before = await clock();
  await page.waitForFunction((b) => Module.lumenoState().elements.find((e) => e.name === "attTempoSeg").text !== b,
    before, { timeout: 5000 });
  assert.ok(await notice.isHidden());
  await page.setViewportSize({ width: 360, height: 640 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The kept splash, decoded: its size, its corner and how much of it is the title's gold.
function keptSplash(page) {
  return page.evaluate(async () => {
    const kept = JSON.parse(localStorage.getItem("lumeno-splash"));
    const image = new Image();
    image.src = kept.picture;
    await image.decode();
    const copy = document.createElement("canvas");
    copy.width = image.naturalWidth;
    copy.height = image.naturalHeight;
    const g = copy.getContext("2d");
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, copy.width, copy.height).data;
    const near = (i, r, gr, b) => Math.abs(data[i] - r) < 12 && Math.abs(data[i + 1] - gr) < 12 && Math.abs(data[i + 2] - b) < 12;
    let gold = 0;
    for (let i = 0; i < data.length; i += 4) if (near(i, 0xff, 0xd1, 0x66)) gold++;
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      key: kept.key, current: lumenoSplashKey(), gold, corner: near(0, 0x1e, 0x2a, 0x4a),
      pixels: [copy.width, copy.height], canvasPixels: [canvas.width, canvas.height],
      box: [kept.width, kept.height], canvasBox: [box.width, box.height],
    };
  });
}

// Where the kept splash was once shown, and whether the loading bar was too.
function watchKeptSplash() {
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) {
        if (node.id !== "kept-splash") continue;
        requestAnimationFrame(() => {
          const b = node.getBoundingClientRect();
          window.keptAt = [b.x, b.y, b.width, b.height];
          window.barWithIt = !document.getElementById("loading").hidden;
        });
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

test("a return visit shows the splash as the game last drew it, until the game draws it again", async () => {
  const context = await run.browser.newContext(phone);
  await context.addInitScript(watchKeptSplash);
  const first = await openGame(context, run.url);
  assert.equal(await first.evaluate(() => window.keptAt), undefined, "nothing kept before the first visit");
  await first.waitForFunction(() => localStorage.getItem("lumeno-splash") !== null);
  const kept = await keptSplash(first);
  assert.equal(kept.key, kept.current);
  assert.deepEqual(kept.pixels, kept.canvasPixels, "every pixel of the canvas, at the phone's density");
  assert.deepEqual(kept.box, kept.canvasBox);
  assert.ok(kept.corner, "the splash's own background, not a blank canvas");
  assert.ok(kept.gold > 2000, `the title in gold: ${kept.gold} pixels`);
  await first.close();  // one tab plays at a time

  // The next visit, on a slower phone: the picture at once, where the canvas is, then the game.
  const again = await context.newPage();
  const cdp = await context.newCDPSession(again);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const errors = [];
  again.on("pageerror", (e) => errors.push(e.message));
  await again.goto(run.url);
  await again.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  const seen = await again.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { at: window.lumenoKeptSplashMs, frame: Module.lumenoFirstFrameMs, where: window.keptAt,
             canvas: [b.x, b.y, b.width, b.height], bar: window.barWithIt,
             left: document.getElementById("kept-splash") !== null };
  });
  assert.ok(seen.at < seen.frame, `the kept splash at ${seen.at} ms, the game's frame at ${seen.frame} ms`);
  assert.deepEqual(seen.where, seen.canvas);
  assert.equal(seen.bar, false, "the loading bar stays hidden under it");
  assert.equal(seen.left, false, "the game's own frame took its place");
  assert.deepEqual(errors, []);
  await again.close();

  // A picture another build drew is not shown, and this build's takes its place.
  const other = await context.newPage();
  await other.goto(run.url);
  await other.evaluate(() => {
    const kept = JSON.parse(localStorage.getItem("lumeno-splash"));
    kept.key = kept.key.replace(/^\S+/, "0123456789abcdef");
    localStorage.setItem("lumeno-splash", JSON.stringify(kept));
  });
  await other.close();
  const third = await openGame(context, run.url);
  assert.equal(await third.evaluate(() => window.keptAt), undefined);
  await third.waitForFunction(() => JSON.parse(localStorage.getItem("lumeno-splash")).key === lumenoSplashKey());
  assert.deepEqual(third.errors, []);
  await context.close();
});

test("when the program cannot load, a kept splash gives way to the loading screen and its reason", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const drawnBy = readFileSync(join(site, "index.html"), "utf8").match(/name="lumeno-drawn-by" content="(\w+)"/)[1];
  // A picture this very build would show, kept before the page starts.
  await context.addInitScript((key) => {
    const dot = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    localStorage.setItem("lumeno-splash", JSON.stringify({ key, width: 390, height: 693, picture: dot }));
  }, `${drawnBy} 390x844 1`);
  await context.route("**/lumeno.wasm", (route) => route.fulfill({ status: 404, body: "" }));
  const page = await context.newPage();
  await page.goto(run.url);
  await page.locator("#loading-text").filter({ hasText: /^Lumeno: .*lumeno\.wasm: 404/ }).waitFor();
  assert.ok(await page.locator("#loading").isVisible());
  assert.equal(await page.locator("#kept-splash").count(), 0);
  await context.close();
});
