// What every browser test of Korvel needs: a static server for build-web/ (with a bare canvas
// page to measure against), Debian's chromium through puppeteer-core, and the screen canvas
// and pointer in framebuffer pixels.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function fail(message) {
  throw new Error(message);
}

export async function waitUntil(seconds, what, test) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) return;
    if (Date.now() > end) fail('timed out waiting for ' + what);
    await sleep(100);
  }
}

// The page a bare canvas makes: one 640 x 480 picture and nothing else, the floor that the
// page's own figures are measured against.
const BARE_PAGE = `<!doctype html><html><body style="margin:0;background:#111">
<canvas id="c" width="640" height="480"></canvas><script>
const x = document.getElementById('c').getContext('2d');
const img = x.createImageData(640, 480);
for (let i = 3; i < img.data.length; i += 4) img.data[i] = 255;
x.putImageData(img, 0, 0);
window.bareMs = performance.now();
</script></body></html>`;
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves `webDir` on localhost (a secure origin, as a service worker needs): the server, its
// origin, and setDown(true) to make it drop every request, as a network that is gone.
export async function startServer(webDir) {
  let down = false;
  const server = http.createServer((req, res) => {
    if (down) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://localhost');
    if (url.pathname === '/bare.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(BARE_PAGE);
      return;
    }
    const file = path.join(webDir, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
    if (!file.startsWith(webDir + path.sep)) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://localhost:${server.address().port}`, setDown: (d) => { down = d; } };
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.KORVEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=1300,1040'],
  });
}

// Page errors and console errors, collected for the end of a test.
export function watchProblems(page, problems) {
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('dialog', (d) => d.accept());
}

// Pixels of the screen canvas in the box (x, y, w, h) whose colour is `rgb` (0xRRGGBB).
export const countColour = (page, x, y, w, h, rgb) => page.evaluate((x0, y0, w0, h0, want) => {
  const d = document.getElementById('screen').getContext('2d').getImageData(x0, y0, w0, h0).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]) === want) ++n;
  }
  return n;
}, x, y, w, h, rgb);

// The page point at the centre of framebuffer pixel (x, y).
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('pointer').getBoundingClientRect();
    return { left: b.left, top: b.top, scale: b.width / 640 };
  });
  return [r.left + (x + 0.5) * r.scale, r.top + (y + 0.5) * r.scale];
}
export async function move(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
}
export async function click(page, x, y) {
  await move(page, x, y);
  await sleep(20);
  await page.mouse.down();
  await sleep(50);
  await page.mouse.up();
  await sleep(20);
}

// Loads the page (or loads it again) and waits for the title on the canvas; its time from
// the start of the page.
export async function loadPage(page, origin, reload) {
  if (reload) await page.reload({ waitUntil: 'load' });
  else await page.goto(origin + '/', { waitUntil: 'load' });
  await page.waitForFunction(() => window.korvelPage && window.korvelPage.titleMs !== null,
    { timeout: 15000 });
  return page.evaluate(() => window.korvelPage.titleMs);
}

// Past the introduction (once its yellow text has faded in) to the worksheet.
export async function toWorksheet(page, tap) {
  await waitUntil(15, 'the introduction faded in',
    async () => (await countColour(page, 0, 48, 640, 432, 0xFFFF00)) > 2000);
  await (tap || click)(page, 320, 300);
  await waitUntil(15, 'the worksheet',
    async () => (await countColour(page, 0, 48, 640, 432, 0xCB0000)) > 4000);
}

// Each character a key; "\b" is Backspace.
export async function typeKeys(page, text) {
  for (const c of text) {
    if (c === '\b') await page.keyboard.press('Backspace');
    else await page.keyboard.type(c);
    await sleep(30);
  }
}

// Touch: taps, and the on-screen keyboard's text, which reaches the page as input events
// without a keydown (CDP's insertText), as a phone's or tablet's keyboard sends it.
export async function tap(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.touchscreen.tap(px, py);
  await sleep(30);
}
export async function softType(page, text) {
  for (const c of text) {
    await page.keyboard.sendCharacter(c);
    await sleep(30);
  }
}

// A failed test: its message, a picture of the page at the failure and the problems seen.
export async function reportFailure(error, page, problems, shotName) {
  console.error('FAIL: ' + error.message);
  if (page) {
    const shot = path.join(os.tmpdir(), shotName);
    await page.screenshot({ path: shot }).catch(() => {});
    console.error('the page at the failure: ' + shot);
  }
  if (problems.length) console.error(problems.join('\n'));
}

// Runs the named `parts` (all when `wanted` is empty), each in a browser context of its own
// so that its storage starts empty, with `run(context, problems)`; on a failure, a picture of
// `currentPage()`. Ends the process: status 0 when every part passed and no page had a
// problem.
export async function runParts(title, parts, wanted, browser, server, currentPage) {
  let status = 0;
  const problems = [];
  try {
    for (const [name, run] of Object.entries(parts)) {
      if (wanted.length && !wanted.includes(name)) continue;
      const context = await browser.createBrowserContext();
      await run(context, problems);
      await context.close();
      console.log(`${title} ${name}: passed`);
    }
    if (problems.length) fail(problems.join('\n'));
  } catch (e) {
    status = 1;
    await reportFailure(e, currentPage(), problems, `korvel-${title.replace(/ /g, '-')}-failure.png`);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(status);
}
