// The browser's pipster as a user meets it, in Debian's Chromium without a display. "form": the
// form, runs whose canvas is byte for byte what render_run draws for the same entries, "zmaz",
// the stop rule, an entry that does not convert, the keyboard, what a screen reader is told,
// phones and zoom, the security policy, and the page opened from a file; every request stays
// with the page's own origin. "hidden": a run in a tab the browser hides and stops keeps the
// desktop's pace. "offline": the page reloads and runs with the network gone, a new release
// replaces the old, and Chromium finds the page installable. The parts run side by side.
// Usage: node page_test.mjs SITE_DIR RENDER_RUN NODE_MODULES_DIR SCRATCH_DIR form|hidden|offline
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium, serveSite } from './browser.mjs';

const [site, renderRun, nodeModules, scratch, part] = process.argv.slice(2);
if (!['form', 'hidden', 'offline'].includes(part)) {
  console.error('usage: node page_test.mjs SITE_DIR RENDER_RUN NODE_MODULES_DIR SCRATCH_DIR form|hidden|offline');
  process.exit(2);
}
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
// The hidden tab's part leaves Chromium's background throttling on, as browsers really run.
const browser = await launchChromium(nodeModules, scratch, { throttled: part === 'hidden' });

// A fresh page (so a fresh random source) on the form, its module loaded. Notes every request,
// and every interval the page starts or stops (window.intervals).
const open = async (url, viewport = { width: 1100, height: 700 }, ready = true) => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.effectiveDirective));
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
 if (part === 'form') {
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
    // (The manifest and its icon are fetched when the browser asks for them, not by the page.)
    const fetched = [...new Set(requests.map((url) => url.slice(origin.length)))].sort().join(' ')
      .replace(' /manifest.webmanifest', '');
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
    // What a screen reader is told, politely (a polite live region), as the run goes.
    const told = async () => {
      const nodes = [];
      const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
      walk(await page.accessibility.snapshot());
      const status = nodes.find((node) => node.role === 'status' && node.live === 'polite');
      return status?.children?.map((node) => node.name).join('');
    };
    check(await told() === 'Kreslenie kociek sa zacalo', `a screen reader hears the run start: ${await told()}`);
    check(await canvasBecomes(page, reference('run:30:3'), 30), 'Enter on "kocka": three dice, as render_run draws them');
    check(await told() === 'Kreslenie skoncilo, nakreslenych kociek: 3', `a screen reader hears the run end: ${await told()}`);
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

  // Phones, a small window and a zoomed one: the drawing area as wide as the screen lets it be,
  // whole, its pixels kept; every control on screen at a size to read and to touch; nothing to
  // scroll sideways. Zoom is honoured: 200 % on a 1280 x 800 window is a 640 x 400 viewport of
  // two device pixels a pixel, whose text must be twice the size 100 % shows.
  {
    const measure = (page) => page.evaluate(() => {
      const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
      const canvas = document.getElementById('Image1');
      return {
        scrollWidth: document.scrollingElement.scrollWidth,
        canvas: [canvas.width, canvas.height, getComputedStyle(canvas).imageRendering, ...box('Image1')],
        targets: ['Button1', 'Button2', 'Edit1', 'Edit2'].map((id) => [id, ...box(id)]),
        text: ['Button1', 'Button2', 'Edit1', 'Label1', 'Edit2', 'Label2']
          .map((id) => [id, parseFloat(getComputedStyle(document.getElementById(id)).fontSize), ...box(id)]),
      };
    });
    const at100 = await open(`${origin}/`, { width: 1280, height: 800 });
    const desktopText = Math.min(...(await measure(at100.page)).text.map(([, size]) => size));
    await at100.page.close();
    const screens = [
      ['a phone, 360 x 640', { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
      ['a phone, 390 x 844', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
      ['a phone on its side, 844 x 390', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true }],
      ['a window narrowed to 500 x 700', { width: 500, height: 700 }],
      ['1280 x 800 at 200 %', { width: 640, height: 400, deviceScaleFactor: 2 }],
    ];
    for (const [name, viewport] of screens) {
      const { page } = await open(`${origin}/`, viewport);
      const shown = await measure(page);
      const [, , rendering, left, top, width, height] = shown.canvas;
      check(shown.scrollWidth <= viewport.width, `${name}: nothing to scroll sideways (${shown.scrollWidth} wide)`);
      check(shown.canvas.slice(0, 3).join() === '845,480,pixelated' && left >= 0 && top >= 0 &&
            left + width <= viewport.width && top + height <= viewport.height && Math.abs(width / height - 845 / 480) < 0.01,
            `${name}: the drawing area whole on screen, its 845 x 480 pixels unsmoothed, not stretched: ${shown.canvas}`);
      const small = shown.targets.filter(([, l, t, w, h]) => w < 44 || h < 44 || l < 0 || l + w > viewport.width);
      check(small.length === 0, `${name}: every button and entry on screen, at least 44 x 44: ${JSON.stringify(small)}`);
      const unreadable = shown.text.filter(([, size, l, , w]) => size < 16 || l < 0 || l + w > viewport.width);
      check(unreadable.length === 0, `${name}: all text at least 16 px, on screen: ${JSON.stringify(unreadable)}`);
      if (viewport.deviceScaleFactor === 2 && !viewport.isMobile) {
        const smallest = Math.min(...shown.text.map(([, size]) => size)) * viewport.deviceScaleFactor;
        check(smallest >= 2 * desktopText, `${name}: text ${smallest} device pixels, twice 100 %'s ${desktopText} or more`);
      }
      if (name.startsWith('a phone, 360')) {
        // Taps click, and the run is still byte for byte render_run's.
        await page.type('#Edit1', '30');
        await page.type('#Edit2', '2');
        const tap = async (id) => {
          const [x, y] = await page.$eval(id, (b) => { const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
          await page.touchscreen.tap(x, y);
        };
        await tap('#Button1');
        check(await canvasBecomes(page, reference('run:30:2'), 30), `${name}: a tap on "kocka" runs two dice, as render_run draws them`);
        await tap('#Button2');
        check(allPixels(await canvasBytes(page), [255, 255, 255, 255]), `${name}: a tap on "zmaz" paints the canvas white`);
      }
      await page.close();
    }
  }

  // The page runs under a strict security policy, served and from a file, and breaks none of
  // it; a script written into the page is refused. An entry takes as much as the desktop's.
  {
    const broken = join(scratch, 'inline-script');
    cpSync(site, broken, { recursive: true, dereference: true });
    const html = readFileSync(join(broken, 'index.html'), 'utf8');
    writeFileSync(join(broken, 'index.html'), html.replace('</body>', '<script>window.inlineRan = true;</script>\n</body>'));
    const { server: brokenServer, origin: brokenOrigin } = await serveSite(broken);
    try {
      for (const [how, url, brokenUrl] of [
        ['served', `${origin}/`, `${brokenOrigin}/`],
        ['from file://', pathToFileURL(join(site, 'index.html')).href, pathToFileURL(join(broken, 'index.html')).href],
      ]) {
        const { page } = await open(url);
        await page.click('#Button2');
        const [violations, white] = [await page.evaluate(() => window.violations), allPixels(await canvasBytes(page), [255, 255, 255, 255])];
        check(violations.length === 0 && white, `${how}: the page works under its policy and breaks none of it: ${violations}`);
        if (how === 'served') {
          const typed = await page.evaluate(() => {
            const entry = document.getElementById('Edit1');
            entry.focus();
            document.execCommand('insertText', false, '7'.repeat(40000));
            return [entry.maxLength, entry.value.length];
          });
          check(typed.join() === '32767,32767', `an entry takes 32767 characters and no more: ${typed}`);
        }
        await page.close();
        const refused = await open(brokenUrl);
        const [ran, refusals] = await refused.page.evaluate(() => [window.inlineRan === true, window.violations]);
        check(!ran && refusals.includes('script-src-elem'), `${how}: a script written into the page is refused: ran ${ran}, ${refusals}`);
        await refused.page.close();
      }
    } finally {
      brokenServer.close();
    }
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
 }

  // A run in a tab the browser hides and then stops altogether (as it does to save power) keeps
  // the desktop's pace: the ticks that fell due are run when the page can run them, in order.
 if (part === 'hidden') {
    const { page } = await open(`${origin}/`);
    await page.type('#Edit1', '30');
    await page.type('#Edit2', '8');
    await page.click('#Button1');
    check(await canvasBecomes(page, reference('run:30:1'), 5), 'before hiding: the first die');
    const other = await browser.newPage();
    await other.bringToFront();
    const session = await page.createCDPSession();
    await session.send('Page.setWebLifecycleState', { state: 'frozen' });
    const hidden = await page.evaluate(() => document.visibilityState).catch(() => 'frozen');
    await sleep(9);
    await session.send('Page.setWebLifecycleState', { state: 'active' });
    await page.bringToFront();
    // Without catching up the page would show two or three dice now, and all eight in 7 s.
    check(await canvasBecomes(page, reference('run:30:8'), 0.7),
          `back after 9 s hidden (${hidden}) and stopped: at once, all eight dice the desktop draws in that time`);
    const news = await page.$eval('#Status', (status) => status.textContent);
    check(news === 'Kreslenie skoncilo, nakreslenych kociek: 8', `and the run's end is told: ${news}`);
    await other.close();
    await page.close();
 }

  // After one visit the page reloads and runs with the network gone; a new release of the site
  // is shown on the next load and replaces the kept one; Chromium finds the page installable.
 if (part === 'offline') {
    const copy = join(scratch, 'site');
    cpSync(site, copy, { recursive: true, dereference: true });
    const { server: copyServer, origin: copyOrigin } = await serveSite(copy);
    try {
      const { page } = await open(`${copyOrigin}/`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 })
        .catch(() => {});
      const kept = () => page.evaluate(() => caches.keys());
      const firstRelease = await kept();
      check(firstRelease.length === 1, `after one load, one release kept: ${firstRelease}`);
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, `Chromium finds the page installable: ${JSON.stringify(installabilityErrors)}`);
      const { errors } = await session.send('Page.getAppManifest');
      check(errors.length === 0, `the manifest has no fault Chromium reports: ${JSON.stringify(errors)}`);

      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: 10000 })
        .catch(() => {});
      await page.type('#Edit1', '30');
      await page.type('#Edit2', '2');
      await page.click('#Button1');
      check(await canvasBecomes(page, reference('run:30:2'), 30), 'offline, the page reloads and runs: two dice, as render_run draws them');
      await page.setOfflineMode(false);

      // A new release, as a new build writes it: a page that says so, a worker of another name.
      writeFileSync(join(copy, 'index.html'), readFileSync(join(copy, 'index.html'), 'utf8')
        .replace('<title>Form1</title>', '<title>Form1, new</title>'));
      writeFileSync(join(copy, 'service-worker.js'), readFileSync(join(copy, 'service-worker.js'), 'utf8')
        .replace(/const release = '[^']*'/, "const release = 'pipster-new'"));
      await page.reload();
      check(await page.title() === 'Form1, new', `online, the next load shows the new release: ${await page.title()}`);
      await page.waitForFunction(() => caches.keys().then((names) => names.join() === 'pipster-new'), { timeout: 10000 })
        .catch(() => {});
      check((await kept()).join() === 'pipster-new', `the new release replaced the kept one: ${await kept()}`);
      await page.setOfflineMode(true);
      await page.reload();
      check(await page.title() === 'Form1, new', `offline after that, the new release shows: ${await page.title()}`);
      await page.close();
    } finally {
      copyServer.close();
    }
 }
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? 'every check passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
