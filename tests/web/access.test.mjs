// access.test.mjs: the game through its accessible mirror, and axe-core on every screen.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { createRequire } from "node:module";
import { launch, openGame, state, waitScreen } from "./harness.mjs";

const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

// What a screen reader does on a double tap or Enter: the named button's own click.
async function activate(page, name) {
  const button = page.getByRole("button", { name, exact: true });
  await button.waitFor({ state: "attached" });
  await button.evaluate((b) => b.click());
}

// Waits until the accessibility tree of the page reads `pattern` somewhere.
async function waitRead(page, pattern) {
  for (let i = 0; i < 200; i++) {
    const tree = await page.locator("body").ariaSnapshot();
    if (pattern.test(tree)) return tree;
    await page.waitForTimeout(50);
  }
  assert.fail(`never read ${pattern}:\n${await page.locator("body").ariaSnapshot()}`);
}

const LANGUAGES = [
  {
    locale: "pt-BR", lang: "pt-BR", language: "Português", theme: "Dia", rulesOk: "Entendi",
    word: "ALGO", count: "0/1", ok: "OK", label: "Sua palavra", right: "Certo!", wrong: "Errado!",
    next: "Próximo nível", tiles: "Letras", byTiles: ["L", "A", "G", "O"], clear: "Limpar a palavra",
  },
  {
    locale: "en-US", lang: "en", language: "English", theme: "Night", rulesOk: "Got it",
    word: null, count: "0/1", ok: "OK", label: "Your word", right: "Correct!", wrong: "Wrong!",
    next: "Next level", typed: ["hitz", "hits"],
  },
];

for (const l of LANGUAGES) {
  test(`a screen reader plays a level through the accessibility tree alone (${l.locale})`, async () => {
    const context = await run.browser.newContext({
      viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true, locale: l.locale,
    });
    const page = await openGame(context, run.url);
    // The canvas is a picture only; the mirror speaks for it.
    assert.equal(await page.locator("#canvas").getAttribute("aria-hidden"), "true");
    await activate(page, l.language);
    await activate(page, l.theme);
    await waitRead(page, new RegExp(`button "${l.rulesOk}"`));
    assert.equal(await page.evaluate(() => document.documentElement.lang), l.lang);
    await activate(page, l.rulesOk);

    const tree = await waitRead(page, new RegExp(`textbox "${l.label}"`));
    // The main word heads the board; the count and the clock are text.
    assert.match(tree, /heading "[A-ZÀ-Ü]+" \[level=2\]/);
    if (l.word) assert.match(tree, new RegExp(`heading "${l.word}" \\[level=2\\]`));
    assert.match(tree, new RegExp(`paragraph: ${l.count}`));
    assert.match(tree, /paragraph: \d:\d\d/);
    assert.match(tree, new RegExp(`button "${l.ok}"`));
    // Nothing of the mirror shows: it takes no pixel of its own.
    const shown = await page.locator("#mirror > *").evaluateAll((all) =>
      all.filter((e) => getComputedStyle(e).opacity !== "0").length);
    assert.equal(shown, 0);

    const verdict = page.locator("#verdict");
    assert.equal(await verdict.getAttribute("aria-live"), "polite");
    if (l.byTiles) {
      // Touch exploration: the letter tiles are buttons in a group of their own.
      await waitRead(page, new RegExp(`group "${l.tiles}"`));
      await activate(page, "G");
      await activate(page, l.clear);
      for (const letter of l.byTiles) await activate(page, letter);
      await waitRead(page, /button "O \(usada\)"/);
    } else {
      const box = page.getByRole("textbox", { name: l.label });
      await box.fill(l.typed[0]);
      await activate(page, l.ok);
      await page.waitForFunction((t) => document.getElementById("verdict").textContent === t, l.wrong);
      await box.fill(l.typed[1]);
    }
    await activate(page, l.ok);
    await page.waitForFunction((t) => document.getElementById("verdict").textContent === t, l.right);
    await activate(page, l.next);
    await waitScreen(page, "freeLuck");
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

// Moderate, serious and critical violations of the page as it is now.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== "undefined"))) await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  return result.violations
    .filter((v) => ["moderate", "serious", "critical"].includes(v.impact))
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

test("axe-core finds nothing moderate or worse on any screen or page", async () => {
  const found = {};
  const check = async (page, where) => {
    const v = await axeViolations(page);
    if (v.length) found[where] = v;
  };

  // Loading: the program never arrives.
  let context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, locale: "pt-BR" });
  let page = await context.newPage();
  await page.route("**/lumeno.wasm", () => {});
  await page.goto(run.url);
  await page.locator("#loading").waitFor();
  await check(page, "loading");
  await context.close();

  context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, locale: "pt-BR" });
  page = await openGame(context, run.url);
  if ((await state(page)).screen === "Splash") await check(page, "splash");
  await waitScreen(page, "EscolhaOIdioma");
  await check(page, "language");
  await activate(page, "Português");
  await waitRead(page, /button "Dia"/);
  await check(page, "theme");
  await activate(page, "Dia");
  await waitRead(page, /button "Entendi"/);
  await check(page, "level with the rules");
  await activate(page, "Entendi");
  await waitRead(page, /textbox "Sua palavra"/);
  await check(page, "level");
  await activate(page, "Ajustes");
  await waitRead(page, /button "Música/);
  await check(page, "settings");
  // The panel's backdrop closes it ("tap outside to close").
  await page.getByRole("button", { name: /Toque fora para fechar/ }).evaluate((b) => b.click());
  await waitRead(page, /textbox "Sua palavra"/);
  await page.locator("#menu-button").click();
  await page.locator("#menu").waitFor();
  await check(page, "the ☰ menu");
  await page.locator("#menu-button").click();

  // A second tab is told the game plays in the first.
  const second = await context.newPage();
  await second.goto(run.url);
  await second.locator("#elsewhere").waitFor();
  await check(second, "second tab");
  await second.close();

  const licences = await context.newPage();
  await licences.goto(new URL("licences.html", run.url).href);
  await check(licences, "licences");
  await context.close();
  assert.deepEqual(found, {});
});
