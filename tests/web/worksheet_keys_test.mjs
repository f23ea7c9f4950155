// The worksheet's own keys and clicks in the page: the right button alone on a computed value
// opens its working page (no context menu, and not a left click), the keys the program reads
// reach it and no further (?, Enter, Tab, the arrows, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+S,
// Ctrl+O, Ctrl+P, F1), the browser keeps its other Ctrl keys and function keys, and on a
// touch screen the page's Show working, Undo and Redo controls do what those keys do.
//
// Use: node worksheet_keys_test.mjs <build-web dir> [part ...]   (parts: mouse, touch; all
//      when none is named)
import path from 'node:path';
import {
  click, countColour, fail, launchBrowser, loadPage, move, runParts, sleep, softType, startServer, tap, toWorksheet,
  typeKeys, waitUntil, watchProblems,
} from './harness.mjs';

const [webArg, ...wanted] = process.argv.slice(2);
if (!webArg) {
  console.error('usage: node worksheet_keys_test.mjs <build-web dir> [part ...]');
  process.exit(2);
}
const { server, origin } = await startServer(path.resolve(webArg));
const browser = await launchBrowser();
let current = null;  // the page of the part that runs, for its picture when it fails

// Framebuffer pixels: the GS of leg 2 (above its altimeter setting), leg 2's heading (a box
// of computed values only), and leg 1's indicated altitude.
const GS_2 = [452, 148];
const HDG_2 = [396, 148];
const IND_ALT_1 = [168, 112];

// Everything below the title band, as drawn.
const below = (page) => page.evaluate(() => Array.from(
  document.getElementById('screen').getContext('2d').getImageData(0, 48, 640, 432).data).join(','));
// The grid and its totals (left of the status column, where the undo note is written).
const grid = (page) => page.evaluate(() => Array.from(
  document.getElementById('screen').getContext('2d').getImageData(0, 48, 536, 432).data).join(','));
// A working page: below the title band only its background and its cyan text, no red of
// the worksheet's boxes.
async function onWorkingPage(page) {
  return (await countColour(page, 0, 48, 640, 432, 0x515151)) +
         (await countColour(page, 0, 48, 640, 432, 0x55FFFF)) === 640 * 432 &&
         (await countColour(page, 0, 48, 640, 432, 0x55FFFF)) > 1000;
}
const workingPage = (page, what) => waitUntil(5, what + ' to open a working page', () => onWorkingPage(page));
const settled = async (page, want, what) => {
  await waitUntil(5, what, async () => (await grid(page)) === want);
};

// Each key as the page saw it once the program had it: whether it was kept from the browser.
async function recordKeys(page) {
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push(
      { key: e.key, ctrl: e.ctrlKey, shift: e.shiftKey, kept: e.defaultPrevented }));
    window.menusSeen = [];
    window.addEventListener('contextmenu', (e) => window.menusSeen.push(e.defaultPrevented));
  });
}
const lastKey = (page) => page.evaluate(() => window.keysSeen[window.keysSeen.length - 1]);
async function press(page, combo) {
  const keys = combo.split('+');
  for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
  const seen = await lastKey(page);
  if (!seen || !seen.kept) fail(`${combo} reached the browser as well as the program`);
  await sleep(300);
}
const TABLET = { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// A tap, and the time an editor it opens takes to come up.
async function tapAt(page, [x, y]) {
  await tap(page, x, y);
  await sleep(570);
}

async function newPage(context, problems, viewport) {
  const page = await context.newPage();
  current = page;
  watchProblems(page, problems);
  await page.setViewport(viewport || { width: 1300, height: 1040 });
  await loadPage(page, origin, false);
  await recordKeys(page);
  return page;
}

let gsPage = null;  // the working page of GS 2 on a fresh worksheet, as the right click opened it

const parts = {
  async mouse(context, problems) {
    const page = await newPage(context, problems);
    await toWorksheet(page);
    const fresh = await grid(page);

    // The right button alone on GS 2: its page, with no menu of the browser over it; a key
    // gives the worksheet back.
    await move(page, ...GS_2);
    await sleep(50);
    await page.mouse.down({ button: 'right' });
    await sleep(50);
    await page.mouse.up({ button: 'right' });
    await workingPage(page, 'the right button alone on GS 2');
    const menus = await page.evaluate(() => window.menusSeen);
    if (!menus.length || menus.includes(false)) fail('the right click let the browser open its menu: ' + JSON.stringify(menus));
    gsPage = await below(page);
    await press(page, 'x');
    await settled(page, fresh, 'a key to give the worksheet back');

    // The keyboard alone: an arrow brings up the cursor on the departure's name, Tab goes on
    // to the next check point and then to leg 1's indicated altitude, the down arrow to its
    // pressure altitude; Enter there (and ? too) opens that page, and Escape puts the cursor
    // away.
    await press(page, 'ArrowDown');
    if ((await grid(page)) === fresh) fail('an arrow brought up no cursor');
    await press(page, 'Tab');
    await press(page, 'Shift+Tab');
    await press(page, 'Tab');
    await press(page, 'Tab');
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await workingPage(page, 'Enter on the cursor');
    const byEnter = await below(page);
    await press(page, 'x');
    await press(page, '?');
    await workingPage(page, '? on the cursor');
    if ((await below(page)) !== byEnter) fail('? and Enter on the cursor open different pages');
    await press(page, 'x');
    await press(page, 'Escape');
    await settled(page, fresh, 'Escape to put the cursor away');

    // Ctrl+Z after an edit puts the old figure back; Ctrl+Y and Ctrl+Shift+Z bring the new one
    // again.
    await click(page, ...IND_ALT_1);
    await sleep(600);
    await typeKeys(page, '5500');
    await press(page, 'Enter');
    await sleep(300);
    const edited = await grid(page);
    if (edited === fresh) fail('the edit changed nothing on the screen');
    await press(page, 'Control+z');
    await settled(page, fresh, 'Ctrl+Z to put the old altitude back');
    await press(page, 'Control+y');
    await settled(page, edited, 'Ctrl+Y to bring the edit back');
    await press(page, 'Control+z');
    await settled(page, fresh, 'the second Ctrl+Z');
    await press(page, 'Control+Shift+Z');
    await settled(page, edited, 'Ctrl+Shift+Z to bring the edit back');

    // Ctrl+S, Ctrl+O and Ctrl+P are the program's Save, Load and Print, not the browser's
    // dialogs: Print writes the job, and the page says so.
    await press(page, 'Control+p');
    await waitUntil(15, 'Ctrl+P to print', () => page.evaluate(() => !document.getElementById('prn').disabled));
    for (const combo of ['Control+s', 'Control+o']) {
      await press(page, combo);
      await press(page, 'Escape');  // the file name prompt, cancelled
      await sleep(500);
    }
    await settled(page, edited, 'Save and Load cancelled to leave the worksheet alone');

    // The browser's own Ctrl keys stay the browser's and mean nothing to the program.
    const left = await page.evaluate(() => {
      const out = [];
      for (const [key, shift] of [['r', false], ['t', false], ['w', false], ['l', false], ['S', true], ['c', false]]) {
        const e = new KeyboardEvent('keydown', { key, code: 'Key' + key.toUpperCase(), ctrlKey: true, shiftKey: shift, bubbles: true, cancelable: true });
        if (!document.getElementById('pointer').dispatchEvent(e)) out.push((shift ? 'Ctrl+Shift+' : 'Ctrl+') + key.toUpperCase());
      }
      return out;
    });
    if (left.length) fail('the program took the browser\'s ' + left.join(', '));
    await sleep(500);
    await settled(page, edited, 'the browser\'s Ctrl keys to leave the worksheet alone');

    // The program reads F1 and F2 only: the other function keys (find, reload, the address
    // bar, caret browsing, the menu, full screen, the developer tools) stay the browser's.
    const fKeys = await page.evaluate(() => {
      const kept = [];
      for (let n = 3; n <= 12; ++n) {
        const e = new KeyboardEvent('keydown', { key: 'F' + n, code: 'F' + n, bubbles: true, cancelable: true });
        if (!document.getElementById('pointer').dispatchEvent(e)) kept.push('F' + n);
      }
      return kept;
    });
    if (fKeys.length) fail('the program kept ' + fKeys.join(', ') + ' from the browser');
    await press(page, 'F1');
    await waitUntil(5, 'F1 to show the Info page', async () => (await grid(page)) !== edited);
    await page.close();
  },

  // A tablet: a tap on GS 2 opens the altimeter setting's editor, as a left click does;
  // Show working ends it and opens GS 2's page, the same page the right button opens, and a
  // tap gives the worksheet back. A tap on leg 2's heading opens nothing, and Show working
  // then opens its page. Undo and Redo take back an edit typed on the on-screen keyboard and
  // make it again.
  async touch(context, problems) {
    const page = await newPage(context, problems, TABLET);
    await toWorksheet(page, tap);
    const fresh = await grid(page);
    await tapAt(page, GS_2);
    if (!(await page.evaluate(() => document.activeElement.id === 'entry'))) fail('a tap on GS 2 opened no editor');
    await page.tap('#working');
    await workingPage(page, 'Show working after a tap on GS 2');
    if (gsPage && (await below(page)) !== gsPage) fail('Show working opens another page than the right button');
    await tapAt(page, [320, 300]);
    await settled(page, fresh, 'a tap to give the worksheet back');

    await tapAt(page, HDG_2);
    await page.tap('#working');
    await workingPage(page, 'Show working after a tap on the heading of leg 2');
    await tapAt(page, [320, 300]);
    await settled(page, fresh, 'a tap to give the worksheet back');

    await tapAt(page, IND_ALT_1);
    await softType(page, '5500');
    await page.keyboard.press('Enter');  // the on-screen keyboard's Done
    await sleep(600);
    const edited = await grid(page);
    if (edited === fresh) fail('the edit by touch changed nothing on the screen');
    await page.tap('#undo');
    await settled(page, fresh, 'Undo to put the old altitude back');
    await page.tap('#redo');
    await settled(page, edited, 'Redo to bring the edit back');
    await page.close();
  },
};

await runParts('worksheet keys', parts, wanted, browser, server, () => current);
