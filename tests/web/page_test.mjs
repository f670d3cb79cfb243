// The browser's pipster as a user meets it, in Debian's Chromium without a display: the form,
// runs whose canvas is byte for byte what render_run draws for the same entries, "zmaz", the
// stop rule, an entry that does not convert, the keyboard, a phone's screen, and the page opened
// from a file. Every request the page makes stays with the page's own origin.
// Usage: node page_test.mjs SITE_DIR RENDER_RUN NODE_MODULES_DIR SCRATCH_DIR
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium, serveSite } from './browser.mjs';

const [site, renderRun, nodeModules, scratch] = process.argv.slice(2);
if (!existsSync(renderRun)) {
  console.error(`no render_run at ${renderRun}: build the default preset first`);
  process.exit(1);
}

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures += 1;
};

// render_run's canvas for the same steps, as the bytes a browser's canvas holds.
const reference = (...steps) => {
  const file = join(scratch, `${steps.join(' ').replace(/[^\w-]+/g, '_')}.rgba`);
  execFileSync(renderRun, [file, ...steps], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  return readFileSync(file);
};

// The site, from a static server on the loopback address.
const { server, origin } = await serveSite(site);

rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
const browser = await launchChromium(nodeModules, scratch);

// A fresh page (so a fresh random source) on the form, its module loaded. Notes every request,
// and every interval the page starts or stops (window.intervals).
const open = async (url, viewport = { width: 1100, height: 700 }, ready = true) => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const { setInterval: start, clearInterval: stop } = window;
    window.intervals = [];
    window.setInterval = (f, ms) => { window.intervals.push(`start ${ms}`); return start(f, ms); };
    window.clearInterval = (id) => { window.intervals.push('stop'); return stop(id); };
  });
  await page.setViewport(viewport);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  if (ready) await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 });
  return { page, requests, errors };
};

// The canvas's pixels as getImageData reads them.
const canvasBytes = async (page) => Buffer.from(await page.evaluate(() => {
  const data = document.getElementById('Image1').getContext('2d').getImageData(0, 0, 845, 480).data;
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
  return btoa(text);
}), 'base64');

const allPixels = (bytes, [r, g, b, a]) => {
  for (let i = 0; i < bytes.length; i += 4) {
    if (bytes[i] !== r || bytes[i + 1] !== g || bytes[i + 2] !== b || bytes[i + 3] !== a) return false;
  }
  return true;
};
const firstDifference = (a, b) => {
  for (let i = 0; i < Math.min(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return `pixel ${(i >> 2) % 845},${Math.floor((i >> 2) / 845)}`;
  }
  return a.length === b.length ? 'none' : `lengths ${a.length} and ${b.length}`;
};

// Waits, tick after tick, until the canvas holds `expected`; false if it never does.
const canvasBecomes = async (page, expected, seconds) => {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    if ((await canvasBytes(page)).equals(expected)) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const actual = await canvasBytes(page);
  console.log(`  first difference from render_run: ${firstDifference(actual, expected)}`);
  return false;
};
const sleep = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));

try {
  // The form: its title, its canvas, its labels, its tab order.
  {
    const { page, requests, errors } = await open(`${origin}/`);
    check(await page.title() === 'Form1', 'the title is "Form1"');
    const form = await page.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        const f = document.getElementById('Form1').getBoundingClientRect();
        return [r.left - f.left, r.top - f.top, r.width, r.height];
      };
      const canvas = document.getElementById('Image1');
      return {
        canvas: [canvas.width, canvas.height, ...box('Image1')],
        button1: [document.getElementById('Button1').textContent, ...box('Button1')],
        button2: [document.getElementById('Button2').textContent, ...box('Button2')],
        edit1: box('Edit1'),
        edit2: box('Edit2'),
        labels: [...document.querySelectorAll('label')].map((l) => [l.textContent, l.htmlFor]),
      };
    });
    check(JSON.stringify(form.canvas) === '[845,480,35,56,845,480]', `the canvas is 845 x 480 at 35,56: ${form.canvas}`);
    check(JSON.stringify(form.button1) === '["kocka",898,56,107,38]', `"kocka" at its place: ${form.button1}`);
    check(JSON.stringify(form.button2) === '["zmaz",898,112,106,36]', `"zmaz" at its place: ${form.button2}`);
    check(JSON.stringify([form.edit1, form.edit2]) === '[[904,180,98,23],[904,258,96,23]]', `the entries at their places: ${form.edit1} ${form.edit2}`);
    check(JSON.stringify(form.labels) ===
          '[["najvacsia mozna dlzka strany","Edit1"],["pocet kociek","Edit2"]]', 'each label names its entry');
    // What a screen reader hears: each entry named by its label, each control's purpose.
    const nodes = [];
    const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
    walk(await page.accessibility.snapshot());
    const heard = (name) => nodes.find((node) => node.name === name);
    check(heard('najvacsia mozna dlzka strany')?.role === 'textbox' && heard('pocet kociek')?.role === 'textbox',
          'screen readers name each entry by its label');
    check(heard('kocka')?.description === 'Spusti kreslenie kociek, jednu za sekundu' &&
          heard('kresliaca plocha')?.description === 'Kocky nakreslene doteraz, kazda ukazuje tri bodky',
          `screen readers tell what the controls are for: ${JSON.stringify(heard('kocka'))}`);
    const order = [];
    for (let i = 0; i < 5; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    check(order.join(' ') === 'Button1 Button2 Edit1 Edit2 ', `the tab order: ${order.join(' ')}`);
    check(allPixels(await canvasBytes(page), [0, 0, 0, 0]), 'until first used, the canvas shows the background');

    // An entry that does not convert: the first tick still makes the canvas black, and the
    // timer goes on, so dice come once the entry holds a number.
    await page.type('#Edit1', '3O');
    await page.type('#Edit2', '5');
    await page.click('#Button1');
    await page.waitForFunction(() => document.getElementById('Image1').getContext('2d')
      .getImageData(0, 0, 1, 1).data[3] === 255, { timeout: 5000 });
    check(allPixels(await canvasBytes(page), [0, 0, 0, 255]), 'the first tick, "3O" failing, turns the canvas black and draws nothing');
    // Each word of each label stands whole on the form's background: off the black drawing
    // area, under no other control, inside the client area.
    const words = await page.evaluate(() => {
      const rect = (r) => [r.left, r.top, r.right, r.bottom];
      const controls = [...document.querySelectorAll('#Form1 > :not(label)')].map((c) => [c.id, rect(c.getBoundingClientRect())]);
      const form = rect(document.getElementById('Form1').getBoundingClientRect());
      const found = [];
      for (const label of document.querySelectorAll('label')) {
        const text = label.firstChild;
        for (const match of text.data.matchAll(/\S+/g)) {
          const range = document.createRange();
          range.setStart(text, match.index);
          range.setEnd(text, match.index + match[0].length);
          found.push({ word: match[0], rects: [...range.getClientRects()].map(rect), controls, form });
        }
      }
      return found;
    });
    const meets = ([l1, t1, r1, b1], [l2, t2, r2, b2]) => l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
    const unreadable = words.filter(({ rects, controls, form }) => rects.length !== 1 ||
      controls.some(([, box]) => meets(rects[0], box)) ||
      rects[0][0] < form[0] || rects[0][1] < form[1] || rects[0][2] > form[2] || rects[0][3] > form[3]);
    check(words.length === 6 && unreadable.length === 0,
          `every word of both labels stands clear of the drawing area and the controls: ${JSON.stringify(unreadable)}`);
    await page.$eval('#Edit1', (input) => { input.value = '30'; });
    await page.waitForFunction(() => {
      const data = document.getElementById('Image1').getContext('2d').getImageData(0, 0, 845, 480).data;
      return data.some((v, i) => i % 4 !== 3 && v !== 0);
    }, { timeout: 5000 }).then(() => check(true, 'the timer went on: dice came once "30" was typed'),
                              () => check(false, 'the timer went on: dice came once "30" was typed'));
    check(errors.length === 0, `no script error: ${errors}`);
    check(requests.every((url) => url.startsWith(`${origin}/`)), `no request to another origin: ${requests}`);
    const fetched = requests.map((url) => url.slice(origin.length)).sort().join(' ');
    check(fetched === '/ /org.pipster.Pipster.svg /pipster.js /pipster.wasm', `served, the page loads: ${fetched}`);
    await page.close();
  }

  // Runs, byte for byte as render_run draws them, started and cleared from the keyboard.
  {
    const { page } = await open(`${origin}/index.html`);
    await page.type('#Edit1', '30');
    await page.type('#Edit2', '3');
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    // Clicks during a run keep its rhythm: one interval of the form's second, never restarted.
    await page.click('#Button1');
    await page.click('#Button1');
    check(JSON.stringify(await page.evaluate(() => window.intervals)) === '["start 1000"]',
          `one interval of 1000 ms however often "kocka" is clicked: ${await page.evaluate(() => window.intervals)}`);
    check(await canvasBecomes(page, reference('run:30:3'), 30), 'Enter on "kocka": three dice, as render_run draws them');
    await sleep(2.5);
    check((await canvasBytes(page)).equals(reference('run:30:3')), 'the run stopped at three dice');
    check(JSON.stringify(await page.evaluate(() => window.intervals)) === '["start 1000","stop"]',
          `the interval stopped with the run: ${await page.evaluate(() => window.intervals)}`);
    await page.focus('#Button2');
    await page.keyboard.press('Space');
    check(allPixels(await canvasBytes(page), [255, 255, 255, 255]), 'Space on "zmaz": all white at once');
    await page.$eval('#Edit2', (input) => { input.value = ''; });
    await page.type('#Edit2', '2');
    await page.click('#Button1');
    const again = reference('run:30:3', 'clear', 'run:30:2');
    check(await canvasBecomes(page, again, 30),
          'a click on "kocka" starts the count again: two more dice on white, as render_run draws them');
    await sleep(2.5);
    check((await canvasBytes(page)).equals(again), 'that run stopped at two dice');
    await page.close();
  }

  // A phone: the form fits the width, the canvas keeps its pixels, a tap clicks.
  {
    const { page } = await open(`${origin}/`, { width: 400, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('Image1');
      return [document.getElementById('Form1').getBoundingClientRect().width, document.documentElement.scrollWidth,
              canvas.width, canvas.height, getComputedStyle(canvas).imageRendering];
    });
    check(shown[0] <= 400 && shown[0] > 390 && shown[1] <= 400, `the form fits a 400 pixel wide screen: ${shown}`);
    check(shown.slice(2).join() === '845,480,pixelated', `the canvas keeps 845 x 480 pixels, scaled unsmoothed: ${shown}`);
    const button2 = await page.$eval('#Button2', (b) => { const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
    await page.touchscreen.tap(button2[0], button2[1]);
    check(allPixels(await canvasBytes(page), [255, 255, 255, 255]), 'a tap on "zmaz" paints the canvas white');
    await page.close();
  }

  // A window narrowed after the page loaded, and a phone turned on its side: the form follows the
  // width, and nothing can be scrolled to below it.
  {
    const { page } = await open(`${origin}/`);
    await page.setViewport({ width: 500, height: 700 });
    await page.waitForFunction(() => document.getElementById('Form1').getBoundingClientRect().width <= 500, { timeout: 5000 })
      .then(() => check(true, 'narrowed after loading, the form fits the new width'),
            () => check(false, 'narrowed after loading, the form fits the new width'));
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true });
    const [formBottom, scrollable, width] = await page.evaluate(() => [
      document.getElementById('Form1').getBoundingClientRect().bottom + scrollY,
      document.scrollingElement.scrollHeight, document.scrollingElement.scrollWidth]);
    check(width <= 844 && scrollable <= Math.ceil(formBottom),
          `on a phone on its side, no empty strip to scroll into: ${scrollable} to scroll, the form ends at ${formBottom}`);
    await page.close();
  }

  // Served from a folder of a larger site; and a module that cannot be loaded says so.
  {
    const parent = join(scratch, 'parent');
    mkdirSync(parent, { recursive: true });
    symlinkSync(site, join(parent, 'pipster'));
    const broken = join(parent, 'broken');
    cpSync(site, broken, { recursive: true });
    rmSync(join(broken, 'pipster.wasm'));
    const { server: larger, origin: host } = await serveSite(parent);
    try {
      const { page, requests } = await open(`${host}/pipster/`);
      await page.click('#Button2');
      check(allPixels(await canvasBytes(page), [255, 255, 255, 255]) &&
            requests.every((url) => url.startsWith(`${host}/pipster/`)),
            `served from a folder, the page loads its own files from there: ${requests}`);
      await page.close();
      const failed = await open(`${host}/broken/`, undefined, false);
      await failed.page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 5000 }).catch(() => {});
      const said = await failed.page.evaluate(() => [document.getElementById('failure').hidden,
        document.getElementById('failure').textContent, document.getElementById('Form1').hidden]);
      check(!said[0] && said[1].startsWith('pipster could not start: pipster.wasm: 404') && said[2],
            `a module that cannot be loaded: the form goes, one line says why: ${said}`);
      await failed.page.close();
    } finally {
      larger.close();
    }
  }

  // Opened from a file, offline.
  {
    const url = pathToFileURL(join(site, 'index.html')).href;
    const { page, requests, errors } = await open(url);
    await page.click('#Button2');
    check(allPixels(await canvasBytes(page), [255, 255, 255, 255]), 'from file://: "zmaz" paints the canvas white');
    check(errors.length === 0 && requests.every((r) => r.startsWith(pathToFileURL(site).href)),
          `from file://: nothing from elsewhere, no error: ${requests} ${errors}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? 'every check passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
