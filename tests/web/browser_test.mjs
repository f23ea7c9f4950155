// The browser edition in a real browser: Debian's chromium, headless, driven through
// puppeteer-core. The page is served from build-web/ on localhost; the test waits for the
// introduction, clicks through to the worksheet and compares the screen canvas with the
// fresh worksheet's reference image, plays the flight of flight.txt with the mouse and the
// keyboard (names, cells, Save), loads the page again, loads the worksheet and prints it,
// and holds the downloaded pair and print job to the references that the desktop program's
// scripted run of the same flight writes (tests/golden/web_flight.*).
//
// Use: node browser_test.mjs <build-web dir> <source dir>
//      node browser_test.mjs <build-web dir> <source dir> --measure N   (page load to title)
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import * as harness from './harness.mjs';

const { fail, sleep, waitUntil } = harness;
const [webArg, sourceArg, option, optionValue] = process.argv.slice(2);
if (!webArg || !sourceArg) {
  console.error('usage: node browser_test.mjs <build-web dir> <source dir> [--measure N]');
  process.exit(2);
}
const webDir = path.resolve(webArg);
const sourceDir = path.resolve(sourceArg);
const golden = (name) => path.join(sourceDir, 'tests', 'golden', name);
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'korvel-web-'));

const { server, origin } = await harness.startServer(webDir);
const browser = await harness.launchBrowser();
const page = await browser.newPage();
const problems = [];
harness.watchProblems(page, problems);
await page.setViewport({ width: 1300, height: 1040 });
const cdp = await page.createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

const loadPage = (reload) => harness.loadPage(page, origin, reload);
const countColour = (x, y, w, h, rgb) => harness.countColour(page, x, y, w, h, rgb);
const move = (x, y) => harness.move(page, x, y);
const click = (x, y) => harness.click(page, x, y);

async function measure(runs) {
  const korvel = [];
  const bare = [];
  for (let i = 0; i < runs; ++i) {
    korvel.push(await loadPage(false));
    await page.goto(origin + '/bare.html', { waitUntil: 'load' });
    bare.push(await page.evaluate(() => window.bareMs));
    await page.goto('about:blank');
  }
  const stats = (v) => {
    const s = [...v].sort((a, b) => a - b);
    return { min: s[0], median: s[Math.floor(s.length / 2)] };
  };
  const k = stats(korvel);
  const b = stats(bare);
  const wasm = fs.statSync(path.join(webDir, 'korvel.wasm')).size;
  console.log(`page start to title: min ${k.min.toFixed(0)} ms, median ${k.median.toFixed(0)} ms` +
              ` (bare canvas page: min ${b.min.toFixed(0)} ms, median ${b.median.toFixed(0)} ms;` +
              ` ratio of medians ${(k.median / b.median).toFixed(1)})`);
  // The idle worksheet: the page's main-thread busy time over 10 s, as a share of a core.
  await loadPage(false);
  await expectThat('introduction');
  await click(320, 300);
  await sleep(6000);
  await move(639, 479);
  await sleep(1000);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await sleep(10000);
  const idle = (await busy()) - before;
  console.log(`idle worksheet: the page busy ${(idle * 10).toFixed(2)} % of a core over 10 s`);
  console.log(`korvel.wasm: ${wasm} bytes (${(wasm / 1048576).toFixed(2)} MB)`);
}

// Differences of the canvas from a reference PNG below the title band (rows 48..479), as the
// desktop's real-window journey compares them: the aircraft name in the totals strip is left
// out (the fresh reference leaves it empty), and the reference's standard yellow for
// attribute 14 stands for the full yellow that the introduction leaves it at.
async function differencesFrom(pngFile) {
  const png = fs.readFileSync(pngFile).toString('base64');
  return page.evaluate(async (data) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = document.createElement('canvas');
    c.width = 640;
    c.height = 480;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const want = g.getImageData(0, 0, 640, 480).data;
    const have = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let n = 0;
    let first = '';
    for (let y = 48; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        if (x >= 284 && x <= 409 && y >= 458 && y <= 473) continue;
        const i = 4 * (y * 640 + x);
        let w = (want[i] << 16) | (want[i + 1] << 8) | want[i + 2];
        if (w === 0xFFFF55) w = 0xFFFF00;
        const h = (have[i] << 16) | (have[i + 1] << 8) | have[i + 2];
        if (w !== h) {
          if (!first) first = `(${x}, ${y}): ${h.toString(16)} for ${w.toString(16)}`;
          ++n;
        }
      }
    }
    return { n, first };
  }, png);
}

const KEYS = { enter: 'Enter', escape: 'Escape', backspace: 'Backspace' };
async function key(name) {
  if (name === 'alt+a') {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Alt');
  } else if (KEYS[name]) {
    await page.keyboard.press(KEYS[name]);
  } else {
    fail('unknown key ' + name);
  }
  await sleep(30);
}

// Whether leaving the page now would make the browser ask first.
const leavingAsks = () => page.evaluate(() => {
  const e = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(e);
  return e.defaultPrevented;
});

async function expectThat(what) {
  switch (what) {
    case 'introduction':
      await waitUntil(15, 'the introduction faded in',
        async () => (await countColour(0, 48, 640, 432, 0xFFFF00)) > 2000);
      break;
    case 'worksheet_fresh': {
      await waitUntil(15, 'the worksheet', async () => (await countColour(0, 48, 640, 432, 0xCB0000)) > 4000);
      let d = null;
      await waitUntil(5, 'the fresh worksheet', async () => {
        d = await differencesFrom(golden('worksheet_fresh.png'));
        return d.n === 0;
      }).catch(() => fail(`the canvas differs from worksheet_fresh.png in ${d.n} pixels, first ${d.first}`));
      break;
    }
    case 'unsaved':
      if (!(await leavingAsks())) fail('leaving the page with unsaved changes does not ask');
      break;
    case 'saved':
      if (await leavingAsks()) fail('leaving the page after Save still asks');
      break;
    default:
      fail('unknown check ' + what);
  }
}

async function play(flightFile) {
  const lines = fs.readFileSync(flightFile, 'utf8').split('\n');
  for (const line of lines) {
    if (line === '' || line.startsWith('#')) continue;
    const [verb, ...words] = line.split(' ');
    const rest = line.slice(verb.length + 1);
    const [x, y] = words.map(Number);
    switch (verb) {
      case 'click': await click(x, y); break;
      case 'move': await move(x, y); await sleep(20); break;
      case 'type': await page.keyboard.type(rest, { delay: 30 }); break;
      case 'key': await key(rest); break;
      case 'wait': await sleep(Number(rest) * 1000); break;
      case 'reload': await loadPage(true); break;
      case 'expect': await expectThat(rest); break;
      default: fail('step not understood: ' + line);
    }
  }
}

async function downloaded(name) {
  const file = path.join(downloads, name);
  // The browser may make the file before it has written its bytes.
  await waitUntil(10, 'the download of ' + name, async () => fs.existsSync(file) && fs.statSync(file).size > 0);
  return fs.readFileSync(file);
}

function sameBytes(what, actual, referenceFile) {
  const want = fs.readFileSync(referenceFile);
  if (!actual.equals(want)) {
    let i = 0;
    while (i < actual.length && i < want.length && actual[i] === want[i]) ++i;
    fail(`${what} differs from ${path.basename(referenceFile)}: ${actual.length} bytes for ` +
         `${want.length}, first difference at byte ${i}`);
  }
}

let status = 0;
try {
  if (option === '--measure') {
    await measure(Math.max(1, Number(optionValue) || 10));
  } else {
    const titleMs = await loadPage(false);
    console.log(`title on the canvas ${titleMs.toFixed(0)} ms after the start of the page`);
    await play(path.join(sourceDir, 'tests', 'web', 'flight.txt'));

    // The print: the job as the page offers it, and its printed page.
    await page.waitForSelector('#prn:not([disabled])', { timeout: 10000 });
    await page.click('#prn');
    sameBytes('lpt1.prn', await downloaded('lpt1.prn'), golden('web_flight.prn'));
    await page.click('#page');
    const pages = await page.evaluate(() => [...document.querySelectorAll('#pages canvas')].map((c) => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let black = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 0) ++black;
      return { width: c.width, height: c.height, black };
    }));
    if (pages.length !== 1 || pages[0].width !== 510 || pages[0].height !== 2376 || pages[0].black === 0) {
      fail('the printed page is not one letter page of dots: ' + JSON.stringify(pages));
    }
    // The browser's own "Save as PDF" of that page, for run.sh to hold to lpt1.pdf.
    if (process.env.KORVEL_WEB_OUT) {
      await page.pdf({ path: path.join(process.env.KORVEL_WEB_OUT, 'printed-page.pdf'),
                       preferCSSPageSize: true, printBackground: true });
    }
    await page.click('#closeview');

    // The saved pair, downloaded from the browser's storage after the reload.
    await page.select('#sheets', 'WEBTRIP');
    await page.click('#download');
    sameBytes('WEBTRIP.cp', await downloaded('WEBTRIP.cp'), golden('web_flight.cp'));
    sameBytes('WEBTRIP.nvg', await downloaded('WEBTRIP.nvg'), golden('web_flight.nvg'));

    // The kneeboard log: the button, the reserve question answered with Enter on the screen,
    // and the PDF the program wrote, downloaded: one page of A5 with its text and fonts.
    await page.click('#kneeboard');
    await sleep(800);
    await key('enter');
    let kneeboard = null;
    await waitUntil(15, 'the kneeboard log download', async () => {
      kneeboard = fs.readdirSync(downloads).find((n) => /kneeboard\.pdf$/.test(n)) || null;
      return kneeboard !== null && fs.statSync(path.join(downloads, kneeboard)).size > 0;
    });
    const kneeboardFile = path.join(downloads, kneeboard);
    const info = execFileSync('pdfinfo', [kneeboardFile], { encoding: 'utf8' });
    if (!/Pages:\s+1\n/.test(info) || !/Page size:\s+595.276 x 419.528 pts/.test(info)) {
      fail('the kneeboard log is not one landscape A5 page: ' + info);
    }
    const text = execFileSync('pdftotext', ['-layout', kneeboardFile, '-'], { encoding: 'utf8' });
    if (!/Kneeboard log/.test(text) || !/Reserve 30 min/.test(text)) {
      fail('the kneeboard log does not read back: ' + text.slice(0, 400));
    }
    const fonts = execFileSync('pdffonts', [kneeboardFile], { encoding: 'utf8' }).trim().split('\n').slice(2);
    if (fonts.length !== 2 || fonts.some((l) => !/ yes yes /.test(l))) {
      fail('the kneeboard log\'s fonts are not both embedded subsets: ' + fonts.join(' | '));
    }
    console.log(`kneeboard log: ${kneeboard}, one A5 page, ${fs.statSync(kneeboardFile).size} bytes`);
    // "Printed" stays two seconds, as "File saved" does; the program takes clicks after it.
    await sleep(2500);

    // A pair opened from the computer is stored under its name, beside WEBTRIP; a file that
    // is no worksheet file is not taken.
    const upload = fs.mkdtempSync(path.join(os.tmpdir(), 'korvel-upload-'));
    fs.copyFileSync(golden('web_flight.cp'), path.join(upload, 'UPLOAD.cp'));
    fs.copyFileSync(golden('web_flight.nvg'), path.join(upload, 'UPLOAD.nvg'));
    fs.writeFileSync(path.join(upload, 'notes.txt'), 'not a worksheet');
    const input = await page.$('#openfile');
    await input.uploadFile(...['UPLOAD.cp', 'UPLOAD.nvg', 'notes.txt'].map((n) => path.join(upload, n)));
    await page.waitForFunction(() => [...document.querySelectorAll('#sheets option')]
      .map((o) => o.value).join(' ') === 'UPLOAD WEBTRIP', { timeout: 10000 });
    const stored = await page.evaluate(() => ({
      cp: Array.from(Module.FS.readFile('/korvel/UPLOAD.cp')),
      notes: Module.FS.readdir('/korvel').includes('notes.txt'),
    }));
    sameBytes('the opened UPLOAD.cp', Buffer.from(stored.cp), golden('web_flight.cp'));
    if (stored.notes) fail('a file that is no worksheet file was stored');
    fs.rmSync(upload, { recursive: true, force: true });

    // Quit needs both buttons (the right one reaches the program: no context menu); the
    // farewell ends on a key, and the page says that Korvel has ended.
    await move(592, 448);
    await sleep(400);
    await page.mouse.down({ button: 'left' });
    await page.mouse.down({ button: 'right' });
    await sleep(100);
    await page.mouse.up({ button: 'right' });
    await page.mouse.up({ button: 'left' });
    await sleep(1500);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.korvelPage.endedWith === 0, { timeout: 10000 })
      .catch(() => fail('Quit with both buttons and a key did not end the program'));

    // Pages that cannot run Korvel say why in plain text: a second page while this one is
    // open, a browser without WebAssembly, one without storage.
    const plainText = async (prepare, after) => {
      const other = await browser.newPage();
      if (prepare) await other.evaluateOnNewDocument(prepare);
      await other.goto(origin + '/', { waitUntil: 'load' });
      await other.waitForSelector('#plain', { timeout: 10000 }).catch(() => {});
      const text = await other.evaluate(() => document.getElementById('plain')?.textContent || '');
      if (after) await after(other);
      await other.close();
      return text;
    };
    // The second page loads the program's code while it asks for the lock, but never runs it,
    // also past the storage's time limit at the start, so it never copies its files over the
    // first page's.
    const neverRuns = async (other) => {
      await sleep(5000);
      if (await other.evaluate(() => !!window.Module.calledRun)) fail('the program ran in a second page');
    };
    if (!(await plainText(null, neverRuns)).includes('already open')) fail('a second page does not say Korvel is open');
    await page.close();
    if (!(await plainText(() => { delete window.WebAssembly; })).includes('needs WebAssembly')) {
      fail('a page without WebAssembly does not say so');
    }
    if (!(await plainText(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }))
      .includes('storage')) {
      fail('a page without storage does not say so');
    }
    // A damaged screen font stops the program at its start with the program's own message,
    // and the page says it has stopped: the exception that ends the run is still caught in
    // main, where the browser edition is built to catch it.
    {
      const other = await browser.newPage();
      const errors = [];
      other.on('pageerror', (e) => errors.push(e.message));
      await other.evaluateOnNewDocument(() => {
        const realFetch = window.fetch;
        window.fetch = (what, ...rest) => (String(what).endsWith('HELVE.FON')
          ? realFetch(what, ...rest).then((r) => r.arrayBuffer()).then((b) => new Response(b.slice(0, 1000)))
          : realFetch(what, ...rest));
      });
      await other.goto(origin + '/', { waitUntil: 'load' });
      await other.waitForFunction(() => window.korvelPage && window.korvelPage.endedWith !== undefined,
        { timeout: 15000 }).catch(() => {});
      const end = await other.evaluate(() => ({ status: window.korvelPage.endedWith,
        text: document.getElementById('textscreen').textContent }));
      await other.close();
      if (end.status !== 2 || !end.text.includes('A font file is corrupted: HELVE.FON') ||
          !end.text.includes('Korvel has stopped.') || errors.length) {
        fail('a damaged font did not end the program cleanly: ' + JSON.stringify(end) + ' ' + errors.join('; '));
      }
    }
    if (problems.length) fail(problems.join('\n'));
    console.log('browser test passed');
  }
} catch (e) {
  status = 1;
  await harness.reportFailure(e, page, problems, 'korvel-web-failure.png');
} finally {
  await browser.close();
  server.close();
  fs.rmSync(downloads, { recursive: true, force: true });
}
process.exit(status);
