// What the browser test and the browser benchmark share: the site served on the loopback address,
// and Debian's Chromium started headless through puppeteer-core.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { extname, join, resolve } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves the folder's files, uncompressed, as a plain static server does; resolves to the server
// and its origin.
export const serveSite = async (site) => {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
    try {
      const body = readFileSync(join(site, name.slice(1)));
      response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
};

// Debian's Chromium, or the one PIPSTER_CHROMIUM names. The oldest the page is tested in is
// Debian 12's own (150); a browser that cannot serve is said in one line, not as a stack trace.
export const chromium = process.env.PIPSTER_CHROMIUM || '/usr/bin/chromium';
const oldestChromium = 150;
const requireChromium = () => {
  let said = '';
  try {
    said = execFileSync(chromium, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    said = 'nothing';
  }
  const major = Number(/Chromium (\d+)\./.exec(said)?.[1] ?? 0);
  if (major < oldestChromium) {
    console.error(`The page tests drive Chromium ${oldestChromium} or newer (Debian 12's chromium); ` +
                  `'${chromium} --version' said ${said === 'nothing' ? said : `'${said}'`}`);
    process.exit(1);
  }
};

// Chromium with a profile of its own in the scratch folder. No sandbox, which needs user
// namespaces or root's setuid helper: the pages are our own. No background traffic, which a
// closed network refuses. `throttled` keeps the throttling of hidden pages that browsers do and
// puppeteer turns off.
export const launchChromium = (nodeModules, scratch, { throttled = false } = {}) => {
  requireChromium();
  const puppeteer = createRequire(join(resolve(nodeModules), 'index.js'))('puppeteer-core');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    ignoreDefaultArgs: throttled ? ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                                    '--disable-backgrounding-occluded-windows'] : [],
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', `--user-data-dir=${join(scratch, 'profile')}`],
  });
};
