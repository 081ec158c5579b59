// storage.test.mjs: a browser that will not keep the saves: the game plays on and says so.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { click, launch, openGame, startEnglish, waitElement, waitScreen } from "./harness.mjs";

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

const NO_STORAGE = /não deixa o Lumeno guardar o seu progresso/;

const BROKEN = [
  {
    name: "without IndexedDB (a private mode)",
    init: () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); },
  },
  {
    name: "when IndexedDB refuses to open",
    init: () => {
      IDBFactory.prototype.open = function () { throw new DOMException("refused", "InvalidStateError"); };
    },
  },
];

for (const broken of BROKEN) {
  test(`${broken.name} the game starts, plays and says that progress cannot be kept`, async () => {
    const context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, locale: "pt-BR" });
    await context.addInitScript(broken.init);
    const page = await openGame(context, run.url);
    const note = page.locator("#storage-note");
    await note.waitFor();
    assert.match(await note.textContent(), NO_STORAGE);
    assert.equal(await note.getAttribute("role"), "alert");
    await page.locator("#storage-ok").click();
    assert.ok(await note.isHidden());
    await waitScreen(page, "EscolhaOIdioma");
    await click(page, "Portuguese");
    await waitElement(page, "buttonDia");
    assert.equal(await page.evaluate(() => Module.lumenoSyncs), 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test("a write IndexedDB refuses is tried again, and the player is told once", async () => {
  const context = await run.browser.newContext({ viewport: { width: 360, height: 640 }, locale: "en-US" });
  // Writes fail while window.refuseWrites holds, as when the quota is spent.
  await context.addInitScript(() => {
    window.refuseWrites = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.refuseWrites) throw new DOMException("full", "QuotaExceededError");
      return put.apply(this, args);
    };
  });
  const page = await openGame(context, run.url);
  await startEnglish(page);
  await page.evaluate(() => { window.refuseWrites = true; });
  // A won level is saved.
  await click(page, "ButtonRegrasOk");
  await page.locator("#typing").waitFor({ state: "visible" });
  await page.keyboard.type("hits");
  await page.keyboard.press("Enter");
  await waitElement(page, "Certo");
  const note = page.locator("#storage-note");
  await note.waitFor();
  assert.match(await note.textContent(), /refused to keep your progress/);
  await page.locator("#storage-ok").click();
  // Tried again, later each time, and never told twice.
  await page.waitForFunction(() => Module.lumenoSyncFailures >= 2, null, { timeout: 15000 });
  assert.ok(await note.isHidden());
  const kept = await page.evaluate(() => Module.lumenoSyncs);
  await page.evaluate(() => { window.refuseWrites = false; });
  await page.waitForFunction((n) => Module.lumenoSyncs > n, kept, { timeout: 40000 });
  assert.ok(await note.isHidden());
  assert.deepEqual(page.errors, []);
  await context.close();
});
