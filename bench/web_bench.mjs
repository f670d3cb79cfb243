// What the browser version costs in Debian's Chromium: the bytes a visit fetches, the time from
// navigation to the first frame, to the module's being ready and to the first die (entries filled
// in and "kocka" clicked the moment the page is ready), for a first visit and for a return visit
// that the service worker answers, and what a tick of the module costs, as medians of RUNS each.
// Usage: node web_bench.mjs SITE_DIR NODE_MODULES_DIR SCRATCH_DIR [RUNS]
import { mkdirSync, rmSync } from 'node:fs';

import { launchChromium, serveSite } from '../tests/web/browser.mjs';

const [site, nodeModules, scratch, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument ?? 15);

const { server, origin } = await serveSite(site);

rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
const browser = await launchChromium(nodeModules, scratch);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;

// Notes, from the page's start, when it is ready and when the first die reaches the canvas.
const probe = () => {
  globalThis.probe = {};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    globalThis.probe.firstDie ??= performance.now();
    return put.apply(this, args);
  };
  new MutationObserver(() => {
    if (document.documentElement.dataset.ready !== 'true' || globalThis.probe.ready) return;
    globalThis.probe.ready = performance.now();
    document.getElementById('Edit1').value = '30';
    document.getElementById('Edit2').value = '10';
    document.getElementById('Button1').click();
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
};

// Each run a first visit, in a browser context of its own, then a return visit in the same
// context, where the service worker the first visit installed answers.
const visits = { first: { bytes: [], paint: [], ready: [], firstDie: [] }, again: { bytes: [], paint: [], ready: [], firstDie: [] } };
const visit = async (context, loads) => {
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(probe);
  const bodies = [];
  page.on('response', (response) => bodies.push(response.buffer().catch(() => Buffer.alloc(0))));
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => globalThis.probe.firstDie !== undefined, { timeout: 10000 });
  const bytes = (await Promise.all(bodies)).reduce((sum, body) => sum + body.length, 0);
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
    ready: globalThis.probe.ready,
    firstDie: globalThis.probe.firstDie,
  }));
  loads.bytes.push(bytes);
  for (const key of ['paint', 'ready', 'firstDie']) loads[key].push(times[key]);
  return page;
};
for (let run = 0; run < runs; ++run) {
  const context = await browser.createBrowserContext();
  const first = await visit(context, visits.first);
  // A site with a worker registers it once ready; its return visit waits until it is active.
  await first.evaluate(async () => {
    for (let i = 0; i < 20 && !(await navigator.serviceWorker.getRegistration()); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    if (await navigator.serviceWorker.getRegistration()) await navigator.serviceWorker.ready;
  });
  await first.close();
  await (await visit(context, visits.again)).close();
  await context.close();
}

// A tick of the module, as the page's timer runs it (entries "30" and 2000000000, so the run
// never stops), then the changed area taken; 20,000 ticks a loop.
const page = await browser.newPage();
await page.goto(`${origin}/`);
const perTick = await page.evaluate(async (loops) => {
  const { instance } = await WebAssembly.instantiate(await (await fetch('pipster.wasm')).arrayBuffer(), {});
  const pipster = instance.exports;
  pipster._initialize();
  const enter = (edit, text) => {
    const units = new Uint16Array(pipster.memory.buffer, pipster.edit_text(edit, text.length), text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
  };
  enter(1, '30');
  enter(2, '2000000000');
  // The page's clock, a second a tick.
  let now = 0;
  pipster.button1_click(now);
  const results = [];
  for (let loop = 0; loop < loops; ++loop) {
    const start = performance.now();
    for (let i = 0; i < 20000; ++i) {
      now += 1000;
      pipster.timer1_timer(now);
      pipster.image1_take_changed_area();
    }
    results.push(((performance.now() - start) / 20000) * 1000);
  }
  return results;
}, runs);
await browser.close();
server.close();

for (const [name, loads] of [['first visit', visits.first], ['return visit', visits.again]]) {
  console.log(`${name}s: ${runs}, each with an empty HTTP cache`);
  console.log(`  bytes fetched:                 ${median(loads.bytes)} (${range(loads.bytes.map((b) => b / 1024))} KiB)`);
  console.log(`  navigation to first paint:     ${median(loads.paint).toFixed(1)} ms (${range(loads.paint)})`);
  console.log(`  navigation to module ready:    ${median(loads.ready).toFixed(1)} ms (${range(loads.ready)})`);
  console.log(`  navigation to first die:       ${median(loads.firstDie).toFixed(1)} ms (${range(loads.firstDie)})`);
}
console.log(`module tick (median of ${runs} loops): ${(median(perTick) * 1000).toFixed(0)} ns (${range(perTick.map((t) => t * 1000))} ns)`);
