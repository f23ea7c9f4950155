// The browser edition as a pilot uses it away from the desk: storage that fails and recovers or
// never answers at the start, a reload in the middle of a Save, a tablet's touch and on-screen
// keyboard, the page's scale on common displays, the page offline, the night palette, and a
// kneeboard PDF asked for before its font files have come. Each part runs in a browser
// context of its own, so that its storage starts empty.
//
// Use: node cockpit_test.mjs <build-web dir> [part ...]   (parts: storage, reload, touch,
//      scale, offline, night, stuck, update, faces; all when none is named)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  click, countColour, fail, move, pagePoint, launchBrowser, loadPage, runParts, sleep, softType, startServer, tap,
  toWorksheet, typeKeys, waitUntil, watchProblems,
} from './harness.mjs';

const [webArg, ...wanted] = process.argv.slice(2);
if (!webArg) {
  console.error('usage: node cockpit_test.mjs <build-web dir> [part ...]');
  process.exit(2);
}
const webDir = path.resolve(webArg);
const { server, origin, setDown } = await startServer(webDir);
const browser = await launchBrowser();
let current = null;  // the page of the part that runs, for its picture when it fails

// The pixels of the message place right of the grid that are not its background (its most
// common colour), as a text of 0 and 1: the hover label, the prompt's label, "File saved"
// and "Not saved" each have their own.
const messageMask = (page) => page.evaluate(() => {
  const d = document.getElementById('screen').getContext('2d').getImageData(544, 104, 96, 36).data;
  const seen = new Map();
  const colours = [];
  for (let i = 0; i < d.length; i += 4) {
    const c = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    colours.push(c);
    seen.set(c, (seen.get(c) || 0) + 1);
  }
  const background = [...seen.entries()].sort((a, b) => b[1] - a[1])[0][0];
  return colours.map((c) => (c === background ? '0' : '1')).join('');
});
const blank = (mask) => !mask.includes('1');

// A file as IndexedDB keeps it (what a new page would load), and as the page's program reads
// it now; null where there is none.
const storedFile = (page, name) => page.evaluate((file) => new Promise((resolve) => {
  // (the test's own look, also while the page finds IndexedDB refusing to open)
  const open = (window.korvelOpen || indexedDB.open).call(indexedDB, '/korvel');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/korvel/' + file);
    get.onsuccess = () => {
      db.close();
      const c = get.result && get.result.contents;  // as IDBFS stored it, any typed array
      resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)).join(',') : null);
    };
    get.onerror = () => { db.close(); resolve(null); };
  };
}), name);
const memoryFile = (page, name) => page.evaluate((file) => {
  try { return Array.from(Module.FS.readFile('/korvel/' + file)).join(','); } catch (e) { return null; }
}, name);

async function enter(page) {
  await page.keyboard.press('Enter');
  await sleep(30);
}
// Leg 1's indicated altitude (its upper half) edited to `value`.
async function editAltitude(page, value, tap) {
  await (tap || click)(page, 168, 112);
  await sleep(600);
  await typeKeys(page, value);
  await enter(page);
  await sleep(600);
}
// Save under the name the prompt offers, or `name` typed over an empty one; the message
// that follows, as its mask, within `seconds`.
let lastSaveMs = 0;  // from Enter to the message, of the last save()
async function save(page, name, seconds) {
  await move(page, 592, 208);
  await sleep(400);
  const hover = await messageMask(page);
  await click(page, 592, 208);
  await sleep(800);
  const prompt = await messageMask(page);
  if (prompt === hover) fail('the Save prompt did not show');
  await move(page, 639, 479);
  if (name) await typeKeys(page, name);
  await enter(page);
  const started = Date.now();
  let shown = '';
  await waitUntil(seconds, 'the message after Save' + (name ? ' as ' + name : ''), async () => {
    shown = await messageMask(page);
    return !blank(shown) && shown !== prompt && shown !== hover;
  });
  lastSaveMs = Date.now() - started;
  await waitUntil(6, 'the message to go', async () => {
    const now = await messageMask(page);
    return blank(now) || now === hover;
  });
  return shown;
}


const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e && e.id === 'entry' ? e.inputMode : '';
});
// The grid and its totals as drawn (left of the status column), to compare two sessions.
const gridPixels = (page) => page.evaluate(() => Array.from(
  document.getElementById('screen').getContext('2d').getImageData(0, 48, 536, 432).data).join(','));
const TABLET = { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// One flight's first steps: check point 1 named, leg 1's altitude, its temperature copied
// down to every leg with Alt+A, then Save. `by` is the mouse and keyboard or the touch
// screen with the on-screen keyboard and the page's Alt+A control.
async function plan(page, by, name) {
  const touch = by === 'touch';
  const press = touch ? tap : click;
  const type = touch ? softType : typeKeys;
  const expectKeyboard = async (mode, what) => {
    if (touch && (await focused(page)) !== mode) fail(`a tap on ${what} brings up no ${mode} keyboard`);
  };
  await press(page, 76, 107);
  await sleep(600);
  await expectKeyboard('text', 'a check point name');
  await type(page, 'Lake');
  await enter(page);
  await sleep(600);
  if (touch && (await focused(page))) fail('the keyboard stays up after the name editor closed');
  await press(page, 168, 112);
  await sleep(600);
  await expectKeyboard('decimal', 'a number cell');
  await type(page, '5500');
  await enter(page);
  await sleep(600);
  await press(page, 224, 128);
  await sleep(600);
  await type(page, '50');
  if (touch) {
    await page.tap('#copydown');
  } else {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Alt');
  }
  await sleep(1000);
  await press(page, 592, 208);
  await sleep(800);
  await expectKeyboard('text', 'Save');
  await type(page, name);
  await enter(page);
  await waitUntil(8, 'the pair saved', async () => (await storedFile(page, name + '.nvg')) !== null);
  await sleep(2500);
}

async function newPage(context, problems) {
  const page = await context.newPage();
  current = page;
  watchProblems(page, problems);
  await page.setViewport({ width: 1300, height: 1040 });
  return page;
}

const parts = {
  // Storage that refuses the files ends the Save with "Not saved" within seconds; the old
  // pair stays, in the storage and in what the program reads, and the next Save after the
  // storage is back works without a reload. Each fault in turn: the quota (one byte; chromium
  // applies it only before the origin's first write), the database closed under the page,
  // and IndexedDB refusing to open.
  async storage(context, problems) {
    const page = await newPage(context, problems);
    const cdp = await page.createCDPSession();
    await loadPage(page, origin, false);
    await toWorksheet(page);
    const closeDatabase = () => page.evaluate(() => Module.FS.filesystems.IDBFS.dbs['/korvel'].close());
    const faults = [
      { name: 'QUOTA',
        make: () => cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 }),
        mend: () => cdp.send('Storage.overrideQuotaForOrigin', { origin }) },
      { name: 'CLOSED', make: closeDatabase, mend: async () => {} },
      { name: 'BLOCKED',
        make: async () => {
          await closeDatabase();
          await page.evaluate(() => {
            window.korvelOpen = indexedDB.open;
            indexedDB.open = () => { throw new DOMException('storage blocked', 'SecurityError'); };
          });
        },
        mend: () => page.evaluate(() => { indexedDB.open = window.korvelOpen; }) },
    ];
    let saved = null;
    let refused = null;
    let altitude = 1500;
    for (const fault of faults) {
      const before = [await storedFile(page, 'KEPT.nvg'), await memoryFile(page, 'KEPT.nvg')];
      await fault.make();
      await editAltitude(page, String(altitude += 1000));
      const shown = await save(page, '\b'.repeat(8) + fault.name, 8);
      const seconds = lastSaveMs / 1000;
      if (refused === null) refused = shown;
      if (shown !== refused || shown === saved) fail(`${fault.name}: the Save does not say "Not saved"`);
      console.log(`storage ${fault.name}: "Not saved" ${seconds.toFixed(1)} s after Enter`);
      for (const file of [fault.name + '.cp', fault.name + '.nvg']) {
        if ((await memoryFile(page, file)) !== null) fail(`${fault.name}: the program reads ${file}, which is not stored`);
      }
      if ((await storedFile(page, 'KEPT.nvg')) !== before[0] || (await memoryFile(page, 'KEPT.nvg')) !== before[1]) {
        fail(`${fault.name}: the refused Save changed the pair kept before`);
      }
      await fault.mend();
      // The same name again, now that the storage takes it: "File saved", as stored.
      const again = await save(page, null, 8);
      if (saved === null) saved = again;
      if (again !== saved || again === refused) fail(`${fault.name}: the Save after the storage came back failed`);
      const stored = await storedFile(page, fault.name + '.nvg');
      if (!stored || stored !== (await memoryFile(page, fault.name + '.nvg'))) {
        fail(`${fault.name}: the Save after the storage came back is not what is stored`);
      }
      // Kept under KEPT too, for the next fault to leave alone.
      if ((await save(page, '\b'.repeat(8) + 'KEPT', 8)) !== saved) fail('Save as KEPT failed');
    }
    await page.close();
  },

  // A reload at moments in and around a Save that follows an edit of both files' contents
  // (a check point name and a cell): the page starts again every time, and the storage holds
  // the old pair or the new one, never one new file beside an old one, nor none.
  async reload(context, problems) {
    const page = await newPage(context, problems);
    await loadPage(page, origin, false);
    await toWorksheet(page);
    const pair = async () => [await storedFile(page, 'MIDSAVE.cp'), await storedFile(page, 'MIDSAVE.nvg')];
    await editAltitude(page, '3500');
    await save(page, 'MIDSAVE', 8);
    let old = await pair();
    for (const [i, delayMs] of [0, 5, 20, 60, 250].entries()) {
      await click(page, 76, 107);
      await sleep(600);
      await typeKeys(page, String(i));
      await enter(page);
      await sleep(600);
      await editAltitude(page, String(4500 + 1000 * i));
      await click(page, 592, 208);
      await sleep(800);
      await enter(page);
      if (delayMs) await sleep(delayMs);
      await loadPage(page, origin, true)
        .catch(() => fail(`the page did not start again after a reload ${delayMs} ms into a Save`));
      const now = await pair();
      const same = [now[0] === old[0], now[1] === old[1]];
      if (now.includes(null) || same[0] !== same[1]) {
        fail(`a reload ${delayMs} ms into a Save left ${same[0] ? 'the old' : 'a new'} .cp beside ` +
             `${same[1] ? 'the old' : 'a new'} .nvg`);
      }
      console.log(`reload ${delayMs} ms into a Save: the ${same[0] ? 'old' : 'new'} pair`);
      old = now;
      await toWorksheet(page);
      // The worksheet starts fresh; Load brings the pair back for the next round.
      await click(page, 592, 248);
      await sleep(800);
      await typeKeys(page, '\b'.repeat(8) + 'MIDSAVE');
      await enter(page);
      await sleep(1500);
    }
    await page.close();
  },

  // A tablet, held either way: taps open the editors and bring up the right on-screen
  // keyboard, its text and the page's Alt+A control work as keys do, and the worksheet and
  // its saved pair are those of the same steps made with the mouse and the keyboard. Two
  // fingers are both buttons: Quit.
  async touch(context, problems) {
    let page = await newPage(context, problems);
    await loadPage(page, origin, false);
    await toWorksheet(page);
    await plan(page, 'mouse', 'MOUSE');
    const want = { grid: await gridPixels(page), cp: await storedFile(page, 'MOUSE.cp'),
                   nvg: await storedFile(page, 'MOUSE.nvg') };
    await page.close();
    for (const [held, viewport] of [['landscape', TABLET],
                                    ['portrait', { ...TABLET, width: 768, height: 1024 }]]) {
      page = await newPage(context, problems);
      await page.setViewport(viewport);
      await loadPage(page, origin, false);
      await toWorksheet(page, tap);
      await page.evaluate(() => { for (const n of ['TOUCH.cp', 'TOUCH.nvg']) try { Module.FS.unlink('/korvel/' + n); } catch (e) {} });
      await plan(page, 'touch', 'TOUCH');
      if ((await gridPixels(page)) !== want.grid) fail(`${held}: the worksheet planned by touch differs from the one planned with the mouse`);
      if ((await storedFile(page, 'TOUCH.cp')) !== want.cp || (await storedFile(page, 'TOUCH.nvg')) !== want.nvg) {
        fail(`${held}: the pair saved by touch differs from the one saved with the mouse`);
      }
      if (held === 'portrait') break;
      await page.close();
    }
    // Two fingers on Quit, then a tap past the farewell.
    const cdp = await page.createCDPSession();
    const [qx, qy] = await pagePoint(page, 592, 448);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: qx, y: qy, id: 1 }] });
    await sleep(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
      touchPoints: [{ x: qx, y: qy, id: 1 }, { x: qx + 30, y: qy, id: 2 }] });
    await sleep(150);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(1500);
    await tap(page, 320, 300);
    await page.waitForFunction(() => window.korvelPage.endedWith === 0, { timeout: 10000 })
      .catch(() => fail('two fingers on Quit and a tap did not end the program'));
    await page.close();
  },

  // The screen's scale on common views: a whole scale of the display's pixels where it fills
  // at least two thirds of the view across or down, else the largest that fits; the screen
  // and every control inside the view, and a phone held upright told that landscape works
  // better.
  async scale(context, problems) {
    const page = await newPage(context, problems);
    const views = [
      // width, height, device pixels a page pixel, mobile, the scale (device pixels a screen
      // pixel: a whole number, or 'fit' for the largest that fits)
      [1024, 768, 2, true, 'fit'],  // a whole 2 would fill five eighths of it
      [768, 1024, 2, true, 2],
      [1366, 768, 1, false, 'fit'],
      [1920, 1080, 1, false, 2],
      [390, 844, 3, true, 'fit'],
    ];
    for (const [width, height, ratio, mobile, want] of views) {
      await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile });
      await loadPage(page, origin, false);
      const got = await page.evaluate(() => {
        const c = document.getElementById('pointer').getBoundingClientRect();
        const s = document.getElementById('stage').getBoundingClientRect();
        const out = [...document.querySelectorAll('#bar > *:not([hidden])')]
          .filter((e) => e.getBoundingClientRect().right > window.innerWidth + 0.5).map((e) => e.id || e.tagName);
        return { canvas: [c.left, c.top, c.right, c.bottom], stage: [s.width, s.height],
                 scale: c.width * window.devicePixelRatio / 640, out,
                 notice: document.getElementById('notice').textContent };
      });
      const view = `${width} x ${height} at ${ratio}`;
      const fits = Math.min(got.stage[0] * ratio / 640, got.stage[1] * ratio / 480);
      const whole = Math.abs(got.scale - Math.round(got.scale)) < 1e-6;
      const fills = Math.max(got.scale * 640 / (width * ratio), got.scale * 480 / (height * ratio));
      if (whole && fills < 2 / 3) fail(`${view}: a whole scale ${got.scale} that fills only ${fills.toFixed(2)} of the view`);
      if (typeof want === 'number' && got.scale !== want) fail(`${view}: scale ${got.scale}, not ${want}`);
      if (want === 'fit' && (whole || Math.abs(got.scale - fits) > 0.01)) {
        fail(`${view}: scale ${got.scale}, not the largest that fits (${fits.toFixed(3)})`);
      }
      if (got.canvas[0] < 0 || got.canvas[1] < 0 || got.canvas[2] > width + 0.5 || got.canvas[3] > height + 0.5) {
        fail(`${view}: the screen runs off the view: ${got.canvas.join(', ')}`);
      }
      if (got.out.length) fail(`${view}: controls run off the view: ${got.out.join(', ')}`);
      if ((width < 640 && height > width) !== got.notice.includes('Landscape works better')) {
        fail(`${view}: the page says "${got.notice}"`);
      }
      console.log(`scale ${view}: ${got.scale.toFixed(3)} device pixels a screen pixel`);
    }
    await page.close();
  },

  // Installable, and after one visit it starts with the network gone: the title shows and a
  // worksheet saved before loads. (In the browser's own profile: a private one is never
  // installable.)
  async offline(context, problems) {
    const page = await newPage(browser.defaultBrowserContext(), problems);
    const cdp = await page.createCDPSession();
    await loadPage(page, origin, false);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 })
      .catch(() => fail('no service worker took the page'));
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail('not installable: ' + JSON.stringify(installabilityErrors));
    await toWorksheet(page);
    await editAltitude(page, '5500');
    await save(page, 'OFFLINE', 8);
    const grid = await gridPixels(page);
    setDown(true);
    await page.setOfflineMode(true);
    try {
      await loadPage(page, origin, true).catch(() => fail('the page does not start offline'));
      await toWorksheet(page);
      await click(page, 592, 248);
      await sleep(800);
      await typeKeys(page, 'OFFLINE');
      await enter(page);
      await sleep(2500);
      if ((await gridPixels(page)) !== grid) fail('offline, Load does not bring back the saved worksheet');
    } finally {
      await page.setOfflineMode(false);
      setDown(false);
    }
    await page.close();
  },

  // A database that never answers at the start: the program starts anyway after the storage's
  // time limit, says so on the page, saves into the page only, and leaves what is stored alone.
  async stuck(context, problems) {
    const first = await newPage(context, problems);
    await loadPage(first, origin, false);
    await toWorksheet(first);
    await editAltitude(first, '4500');
    const saved = await save(first, 'KEPT', 8);
    const kept = await storedFile(first, 'KEPT.nvg');
    if (!kept) fail('the pair to keep was not stored');
    await first.close();
    const page = await newPage(context, problems);
    await page.evaluateOnNewDocument(() => {
      window.korvelOpen = indexedDB.open;
      // A request that answers only when the test says so, long after the page gave up on it.
      indexedDB.open = (...args) => {
        let real = null;
        const held = { get result() { return real.result; } };
        window.korvelAnswer = () => {
          real = window.korvelOpen.apply(indexedDB, args);
          for (const on of ['onupgradeneeded', 'onsuccess', 'onerror']) {
            real[on] = (e) => { if (held[on]) held[on](e); };
          }
        };
        return held;
      };
    });
    const titleMs = await loadPage(page, origin, false);
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    if (!notice.includes('did not answer within 4 s')) fail('the page says "' + notice + '"');
    console.log(`stuck storage: the title ${(titleMs / 1000).toFixed(1)} s after the start`);
    if ((await memoryFile(page, 'KEPT.nvg')) !== null) fail('a stuck storage gave the program files');
    await toWorksheet(page);
    await editAltitude(page, '6500');
    if ((await save(page, '\b'.repeat(8) + 'MEMO', 8)) !== saved) fail('the Save into the page failed');
    if ((await memoryFile(page, 'MEMO.nvg')) === null) fail('the program does not read the pair it saved');
    const said = await page.evaluate(() => document.getElementById('note').textContent);
    if (!said.includes('this page only')) fail('after the Save into the page, the page says "' + said + '"');
    if ((await storedFile(page, 'MEMO.nvg')) !== null) fail('the pair saved in the page went to the storage');
    if ((await storedFile(page, 'KEPT.nvg')) !== kept) fail('the stored pair changed');
    // The storage answers at last: the page keeps to its own files.
    await page.evaluate(() => window.korvelAnswer());
    await sleep(1500);
    if ((await memoryFile(page, 'MEMO.nvg')) === null) fail('the late answer deleted the pair saved in the page');
    if ((await memoryFile(page, 'KEPT.nvg')) !== null) fail('the late answer gave the program the stored files');
    if ((await storedFile(page, 'KEPT.nvg')) !== kept) fail('the late answer changed the stored pair');
    await page.close();
  },

  // F2 shows the screen in the night palette's dim red and amber, with no colour of the day
  // palette left, and the page after a reload starts in it, until F2 brings the day back.
  async night(context, problems) {
    const page = await newPage(context, problems);
    await loadPage(page, origin, false);
    await toWorksheet(page);
    const NIGHT_GRID = 0x790000, NIGHT_CELLS = 0xB22000, NIGHT_YELLOW = 0xFFD700;
    const count = (rgb) => countColour(page, 0, 48, 630, 424, rgb);
    await move(page, 639, 479);
    await page.keyboard.press('F2');
    await waitUntil(5, 'the night grid', async () => (await count(NIGHT_GRID)) > 4000);
    if ((await count(NIGHT_CELLS)) < 10000) fail('few night cells after F2');
    for (const day of [0xCB0000, 0x55FFFF, 0xFFFFFF, 0x515151]) {
      if (await count(day)) fail('the day colour ' + day.toString(16) + ' is left after F2');
    }
    await waitUntil(5, 'the choice in the storage',
      async () => (await storedFile(page, 'korvel.cfg')) === Array.from(Buffer.from('screen.palette=night\n')).join(','));
    await loadPage(page, origin, true);
    await waitUntil(15, 'the introduction in the night palette', async () => (await count(NIGHT_YELLOW)) > 2000);
    if (await count(0xFFFF00)) fail('day yellow on the introduction after the reload');
    await click(page, 320, 300);
    await waitUntil(15, 'the night worksheet after the reload', async () => (await count(NIGHT_GRID)) > 4000);
    await move(page, 639, 479);
    await page.keyboard.press('F2');
    await waitUntil(5, 'the day grid again', async () => (await count(0xCB0000)) > 4000);
    if (await count(NIGHT_CELLS)) fail('night cells left after the second F2');
    await page.close();
  },

  // A new build deployed while the page runs: the page goes on with the build it started
  // with and says "a new version is ready; reload"; the reload brings the new build, and
  // the old build's cache goes.
  async update(context, problems) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'korvel-deploy-'));
    fs.cpSync(webDir, copy, { recursive: true, filter: (f) => !f.includes(`${path.sep}native`) && !f.includes(`${path.sep}obj`) });
    const deployed = await startServer(copy);
    try {
      const page = await newPage(context, problems);
      await loadPage(page, deployed.origin, false);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
      const before = await page.evaluate(() => caches.keys());
      const sw = path.join(copy, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'"));
      await loadPage(page, deployed.origin, true);
      await page.waitForSelector('#reload', { timeout: 20000 })
        .catch(() => fail('a new build does not say that it is ready'));
      const notice = await page.evaluate(() => document.getElementById('notice').textContent);
      if (!notice.includes('A new version is ready')) fail('the page says "' + notice + '"');
      if (!(await page.evaluate(() => caches.keys())).includes(before[0])) {
        fail('the running build\'s cache went before the reload');
      }
      await Promise.all([page.waitForNavigation({ timeout: 20000 }), page.click('#reload')]);
      await page.waitForFunction(() => window.korvelPage && window.korvelPage.titleMs !== null, { timeout: 15000 });
      const after = await page.evaluate(() => caches.keys());
      if (after.length !== 1 || !after[0].endsWith('-next')) fail('after the reload the caches are ' + after.join(', '));
      if (await page.$('#reload')) fail('the new build still offers a reload');
      await page.close();
    } finally {
      deployed.server.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },

  // The kneeboard log's faces come only after the title: a kneeboard PDF asked for before
  // they are there waits for them, and is made once they come (not refused as missing).
  async faces(context, problems) {
    const page = await newPage(context, problems);
    await page.setBypassServiceWorker(true);  // so that the page's own fetches can be held
    await page.setRequestInterception(true);
    const held = [];
    page.on('request', (r) => (r.url().endsWith('.ttf') ? held.push(r) : r.continue()));
    await loadPage(page, origin, false);
    await toWorksheet(page);
    await page.click('#kneeboard');
    await sleep(800);
    await page.keyboard.press('Enter');
    await sleep(1500);
    const note = () => page.evaluate(() => document.getElementById('note').textContent);
    const pdf = () => page.evaluate(() => {
      try {
        return new TextDecoder().decode(Module.FS.readFile('/korvel/kneeboard.pdf').subarray(0, 5));
      } catch (e) {
        return '';
      }
    });
    if (held.length !== 2) fail(`the page fetched ${held.length} of the two faces before the kneeboard`);
    if ((await pdf()) !== '' || /not found/.test(await note())) {
      fail('the kneeboard log without its faces: ' + await note());
    }
    for (const r of held) r.continue();
    await waitUntil(15, 'the kneeboard log once its faces came', async () => (await pdf()) === '%PDF-');
    await waitUntil(5, 'the kneeboard log downloaded',
      async () => /^Kneeboard log: kneeboard\.pdf downloaded/.test(await note()));
    await page.close();
  },
};

await runParts('cockpit', parts, wanted, browser, server, () => current);
