// What the pilot waits for in the browser edition, side by side with a bare canvas page in
// one run (the machine is shared and noisy, so the figures that count are the ratios): the
// page's start to the title on the canvas (a start served by the page's service worker, and
// a first visit with nothing cached), the main thread's busy time while the worksheet
// lies idle, and a key or a tap to the canvas that answers it. Min and median of several runs.
// A measuring script, not a test: nothing here passes or fails on a figure.
//
// Use: node tests/web/measure.mjs <build-web dir> [runs] [<earlier build-web dir>]
// (default 7 runs). With an earlier build, its start to the title is measured in the same
// runs too, each load beside the others, so that a change is seen against the same noise.
import path from 'node:path';
import { launchBrowser, loadPage, move, sleep, startServer, toWorksheet } from './harness.mjs';

const [webArg, runsArg, earlierArg] = process.argv.slice(2);
if (!webArg) {
  console.error('usage: node tests/web/measure.mjs <build-web dir> [runs] [<earlier build-web dir>]');
  process.exit(2);
}
const runs = Math.max(1, Number(runsArg) || 7);
const IDLE_SECONDS = 5;
const { server, origin } = await startServer(path.resolve(webArg));
const earlier = earlierArg ? await startServer(path.resolve(earlierArg)) : null;
const browser = await launchBrowser();

const stats = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return { min: s[0], median: s[Math.floor(s.length / 2)] };
};
// The main thread's busy time (CDP's TaskDuration, seconds) over IDLE_SECONDS, as a share
// of one core in per cent.
async function busyShare(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await sleep(IDLE_SECONDS * 1000);
  const share = ((await busy()) - before) / IDLE_SECONDS * 100;
  await cdp.detach();
  return share;
}
// Milliseconds from an input the page makes (`input`, run in the page) to the first present
// of the canvas after it.
const toPresent = (page, input) => page.evaluate((source) => new Promise((resolve) => {
  const k = window.korvelPage;
  const present = k.present;
  const t0 = performance.now();
  k.present = (rgba) => {
    k.present = present;
    present(rgba);
    resolve(performance.now() - t0);
  };
  (0, eval)(source)();
  setTimeout(() => { k.present = present; resolve(NaN); }, 2000);
}), input.toString());

// Where the start goes: the page's own marks (web/page.js) and the fetch of its code, in ms
// from the start of the page.
const phases = {
  'page.js has run': [],
  'korvel.wasm fetched': [],
  'korvel.wasm compiled': [],
  'the program starts (main)': [],
  'the title presented': [],
};
async function startPhases(page) {
  const at = await page.evaluate(() => {
    const mark = (name) => performance.getEntriesByName(name, 'mark')[0]?.startTime ?? NaN;
    const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/korvel.wasm'));
    return [mark('korvel-page'), wasm ? wasm.responseEnd : NaN,
            mark('korvel-compiled'), mark('korvel-main'), mark('korvel-title')];
  });
  Object.values(phases).forEach((v, k) => v.push(at[k]));
}
const title = { korvel: [], bare: [], earlier: [] };
// A first visit: a browser context of its own, with nothing cached and no service worker.
const first = { korvel: [], bare: [], earlier: [] };
async function firstVisits() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1300, height: 1040 });
  if (earlier) first.earlier.push(await loadPage(page, earlier.origin, false));
  first.korvel.push(await loadPage(page, origin, false));
  await page.goto(origin + '/bare.html', { waitUntil: 'load' });
  first.bare.push(await page.evaluate(() => window.bareMs));
  await context.close();
}
const idle = { korvel: [], bare: [] };
const answer = { key: [], tap: [] };
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1300, height: 1040 });
  // One visit first, not counted: the later ones are served by the page's service worker, as
  // every start after the first one is.
  for (const o of earlier ? [origin, earlier.origin] : [origin]) {
    await loadPage(page, o, false);
    await sleep(500);
    await page.goto('about:blank');
  }
  for (let i = 0; i < runs; ++i) {
    await firstVisits();
    await page.goto('about:blank');
    if (earlier) {
      title.earlier.push(await loadPage(page, earlier.origin, false));
      await sleep(300);
      await page.goto('about:blank');
    }
    title.korvel.push(await loadPage(page, origin, false));
    await startPhases(page);
    await toWorksheet(page);
    await move(page, 639, 479);
    await sleep(1500);
    idle.korvel.push(await busyShare(page));
    // A key that shows the cell cursor, and Escape that puts it away; a tap (a press and
    // release of the left button) on the Calc box, twice, which turns its caption off and on.
    for (const keyName of ['ArrowDown', 'Escape']) {
      answer.key.push(await toPresent(page, `() => document.getElementById('pointer').dispatchEvent(
        new KeyboardEvent('keydown', { key: '${keyName}', code: '', bubbles: true, cancelable: true }))`));
      await sleep(300);
    }
    for (let k = 0; k < 2; ++k) {
      await move(page, 592, 368);
      await sleep(300);
      const down = await toPresent(page, `() => {
        const p = document.getElementById('pointer');
        const r = p.getBoundingClientRect();
        const at = { bubbles: true, cancelable: true, clientX: r.left + 592.5 * r.width / 640,
                     clientY: r.top + 368.5 * r.height / 480 };
        p.dispatchEvent(new MouseEvent('mousedown', Object.assign({ button: 0, buttons: 1 }, at)));
        p.dispatchEvent(new MouseEvent('mouseup', Object.assign({ button: 0, buttons: 0 }, at)));
      }`);
      answer.tap.push(down);
      await move(page, 639, 479);
      await sleep(500);
    }
    await page.goto(origin + '/bare.html', { waitUntil: 'load' });
    title.bare.push(await page.evaluate(() => window.bareMs));
    idle.bare.push(await busyShare(page));
  }
  await page.close();
} finally {
  await browser.close();
  server.close();
  if (earlier) earlier.server.close();
}

const row = (what, k, b, unit, digits) => {
  const ks = stats(k);
  const bs = stats(b);
  const f = (v) => v.toFixed(digits);
  console.log(`| ${what} | ${f(ks.min)} / ${f(ks.median)} ${unit} | ${f(bs.min)} / ${f(bs.median)} ${unit} | ` +
              `${(ks.median / bs.median).toFixed(1)} |`);
};
console.log(`${runs} runs; min / median`);
console.log('| | Korvel | bare canvas page | ratio of medians |');
console.log('|---|---|---|---|');
row('start to title', title.korvel, title.bare, 'ms', 0);
if (earlier) row('start to title, the earlier build', title.earlier, title.bare, 'ms', 0);
row('start to title, a first visit', first.korvel, first.bare, 'ms', 0);
if (earlier) row('start to title, a first visit, the earlier build', first.earlier, first.bare, 'ms', 0);
row(`idle, ${IDLE_SECONDS} s`, idle.korvel, idle.bare, '% of a core', 3);
const a = (what, v) => {
  const s = stats(v);
  console.log(`| ${what} to the changed canvas | ${s.min.toFixed(1)} / ${s.median.toFixed(1)} ms | | |`);
};
a('key', answer.key);
a('tap', answer.tap);
console.log('\nKorvel\'s start, ms from the start of the page (min / median)');
for (const [what, v] of Object.entries(phases)) {
  const s = stats(v);
  console.log(`| ${what} | ${s.min.toFixed(1)} / ${s.median.toFixed(1)} |`);
}
