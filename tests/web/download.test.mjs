// download.test.mjs: a first visit downloads each file once, the offline copy included.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openGame } from "./harness.mjs";

let run;
// Served as a real server would: compressed, and cacheable.
before(async () => { run = await launch({ compress: true, cache: true }); });
after(async () => { await run.close(); });

test("the service worker keeps the files the page already fetched: the first visit downloads each once", async () => {
  const context = await run.browser.newContext({ viewport: { width: 360, height: 640 } });
  const page = await openGame(context, run.url);
  const firstFrame = run.served.reduce((sum, s) => sum + s.bytes, 0);
  // The worker is in charge once its cache holds the whole site.
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length;
  });
  assert.ok(kept >= 10, `${kept} files kept`);
  // The page itself may come twice (a few kB): Chromium does not hand a
  // navigation's cached response to the worker. Every other file comes once.
  const times = {};
  for (const s of run.served) times[s.file] = (times[s.file] || 0) + 1;
  assert.deepEqual(Object.entries(times).filter(([file, n]) => n > 1 && file !== "index.html"), [],
    JSON.stringify(times));
  const whole = run.served.reduce((sum, s) => sum + s.bytes, 0);
  console.log(`first visit: ${whole} bytes in all, ${firstFrame} before the first frame (${(whole / firstFrame).toFixed(2)}x)`);
  assert.ok(whole <= 1.25 * firstFrame, `${whole} bytes in all for ${firstFrame} before the first frame`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
