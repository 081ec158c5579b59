// harness.mjs: the built site served locally and Debian's Chromium driving it.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const site = resolve(process.env.LUMENO_WEB_SITE || join(here, "../../build-web/site"));
// Screenshots beside the published folder, never in it.
export const shots = resolve(process.env.LUMENO_WEB_SHOTS || join(site, "../shots"));
mkdirSync(shots, { recursive: true });

// Never a downloaded browser: the system's Chromium, headless. As root it
// cannot sandbox itself; Playwright then passes --no-sandbox on its own.
// scratch is a folder of this run's own for the files a test writes; serving
// options go to serve().
export async function launch(serving = {}) {
  const server = await serve(site, serving);
  const scratch = mkdtempSync(join(tmpdir(), "lumeno-web-"));
  const browser = await chromium.launch({
    executablePath: process.env.LUMENO_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: process.getuid && process.getuid() !== 0,
    // WebGL in headless mode, and sound without a click first.
    args: ["--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
  return {
    url: server.url,
    replace: server.replace,
    served: server.served,
    browser,
    scratch,
    async close() {
      await browser.close();
      await server.close();
      rmSync(scratch, { recursive: true, force: true });
    },
  };
}

// The site's files that context's pages request from now on, by name in the site.
export function siteRequests(context, url) {
  const names = new Set();
  const origin = new URL(url).origin;
  context.on("request", (r) => {
    const at = new URL(r.url());
    if (at.origin === origin) names.add(at.pathname === "/" ? "index.html" : at.pathname.slice(1));
  });
  return names;
}

// A page with the game loaded and drawn once; errors of the page fail the test.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.logs = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => page.logs.push(m.text()));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.lumenoFirstFrameMs > 0);
  return page;
}

export const state = (page) => page.evaluate(() => Module.lumenoState());

export function waitScreen(page, name) {
  return page.waitForFunction((n) => Module.lumenoState().screen === n, name);
}

// Waits until a shown element satisfies the test; returns it.
export async function waitElement(page, name, text) {
  const handle = await page.waitForFunction(
    ([n, t]) => {
      const e = Module.lumenoState().elements.find((x) => x.name === n);
      return e && (t === undefined || e.text === t) ? e : null;
    },
    [name, text],
  );
  return handle.jsonValue();
}

// A new player on a desktop browser picks English and the night theme.
export async function startEnglish(page) {
  await waitScreen(page, "EscolhaOIdioma");
  await click(page, "English");
  await waitElement(page, "buttonNight");
  await click(page, "buttonNight");
  await waitScreen(page, "English");
  await waitElement(page, "TextGeral", "level:1");
}

export async function shown(page, name) {
  return (await state(page)).elements.some((e) => e.name === name);
}

// The element's centre in page coordinates.
export async function centre(page, name) {
  const e = await waitElement(page, name);
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + e.x + e.w / 2, y: box.y + e.y + e.h / 2 };
}

export async function click(page, name) {
  const p = await centre(page, name);
  await page.mouse.click(p.x, p.y);
}

export async function tap(page, name) {
  const p = await centre(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

// Every write has reached IndexedDB.
export function waitSaved(page) {
  return page.waitForFunction(() => Module.lumenoSyncs > 0 && Module.lumenoSyncIdle());
}

export function readSave(page, name) {
  return page.evaluate((n) => {
    try { return Array.from(Module.FS.readFile("/data/" + n)); } catch (e) { return null; }
  }, name);
}
