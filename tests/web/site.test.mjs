// site.test.mjs: the published folder and what the game loads from it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { readFileSync, readdirSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import {
  click, launch, openGame, site, siteRequests, startEnglish, waitElement, waitScreen,
} from "./harness.mjs";

const licences = fileURLToPath(new URL("../../resources/LICENSES", import.meta.url));
// The build's list of the files to publish.
const listed = readFileSync(process.env.LUMENO_WEB_SITE_FILES || join(site, "../app/site-files.txt"), "utf8")
  .split("\n").filter((l) => l).sort();

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

function filesUnder(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => relative(dir, join(e.parentPath ?? e.path, e.name)))
    .sort();
}

// Two animation frames: the game has drawn at least once since.
const nextFrames = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test("the folder to publish holds the files the build lists, among them all the page loads", async () => {
  assert.deepEqual(filesUnder(site), listed);
  assert.ok(listed.includes("licences.html"));
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const requested = siteRequests(context, run.url);
  const failed = [];
  context.on("requestfailed", (r) => failed.push(`${r.url()} ${r.failure()?.errorText ?? ""}`));
  context.on("response", (r) => { if (!r.ok()) failed.push(`${r.status()} ${r.url()}`); });
  const page = await openGame(context, run.url);
  await waitScreen(page, "EscolhaOIdioma");
  assert.deepEqual(failed, []);

  // The menu's link opens the licence page, which holds every licence file.
  await page.click("#menu-button");
  const [tab] = await Promise.all([context.waitForEvent("page"), page.click('a[href="licences.html"]')]);
  await tab.waitForLoadState();
  const headings = await tab.locator("h2").allTextContents();
  // Our code's licence first, then every file the game's sources came with.
  assert.deepEqual(headings, ["LICENSE", ...filesUnder(licences)]);
  assert.match(await tab.locator("body").innerText(), /GNU LESSER GENERAL PUBLIC LICENSE/);

  assert.deepEqual([...requested].filter((f) => !listed.includes(f)), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the level music and the clips decode from the pack's Ogg Vorbis", async () => {
  const context = await run.browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await openGame(context, run.url);
  await startEnglish(page);
  await waitElement(page, "ButtonRegrasOk");
  await click(page, "ButtonRegrasOk");
  // A refused word plays the "wrong" clip, an Ogg one, over the level music.
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.keyboard.type("zzz");
  await page.keyboard.press("Enter");
  await nextFrames(page);
  await nextFrames(page);
  const audio = page.logs.filter((l) => /sound|audio/.test(l));
  assert.ok(!page.logs.some((l) => l.startsWith("no audio")), page.logs.join("\n"));
  assert.deepEqual(audio.filter((l) => /cannot decode|no sound resource/.test(l)), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});
