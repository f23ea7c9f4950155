// The page around the program: the screen and pointer canvases at a whole scale, the
// browser's storage for the pilot's files, the controls beside the screen (download and open
// worksheet pairs, the last print and its page), and what the program's host asks of it.
'use strict';

(function () {
  const W = 640;
  const H = 480;
  const STORE = '/korvel';
  const $ = (id) => document.getElementById(id);

  // Says plainly why Korvel cannot run here, in place of everything else.
  function plain(text) {
    document.body.textContent = '';
    const p = document.createElement('p');
    p.id = 'plain';
    p.textContent = text;
    document.body.appendChild(p);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    plain('Korvel needs WebAssembly, which this browser does not run.');
    return;
  }
  if (!window.indexedDB) {
    plain('Korvel keeps worksheets in the browser\'s storage (IndexedDB), which this browser ' +
          'does not offer here (a private window may turn it off).');
    return;
  }

  // The program's code is compiled, and the screen's font files fetched, before anything
  // else the page does: the page's head has them on their way already, and these take up
  // those fetches. The kneeboard log's two faces (only a kneeboard PDF needs them) wait
  // until the title is on the screen.
  const mark = (name) => { if (performance.mark) performance.mark(name); };
  const fetchBytes = (f) => fetch(f).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))));
  const SCREEN_FONTS = ['HELVE.FON', 'TMSRE.FON'];
  const KNEEBOARD_FACES = ['LiberationSans-Regular.ttf', 'LiberationSans-Bold.ttf'];
  // The code is compiled from its whole bytes rather than as it streams in: streaming took
  // each piece on the page's one thread as it came (about 6 ms of its work, while the page
  // has its own to do); from the bytes, the browser compiles on threads of its own. A first
  // visit's title comes about a quarter sooner.
  const early = {
    code: fetchBytes('korvel.wasm').then((bytes) => WebAssembly.compile(bytes))
      .then((code) => { mark('korvel-compiled'); return code; }),
    fonts: Object.fromEntries(SCREEN_FONTS.map((f) => [f, fetchBytes(f)])),
  };
  // The browser's storage opens beside them, so that the start-up read finds the database
  // open: the version and layout that emscripten's IDBFS gives it (storageType checks that
  // they are still the library's before it takes this connection).
  const DB_VERSION = 21;
  const DB_FILES = 'FILE_DATA';
  let earlyDatabase = new Promise((resolve) => {
    let request = null;
    try {
      request = indexedDB.open(STORE, DB_VERSION);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      const files = db.objectStoreNames.contains(DB_FILES) ? request.transaction.objectStore(DB_FILES)
        : db.createObjectStore(DB_FILES);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = (e) => {
      e.preventDefault();
      resolve(null);
    };
  });
  early.code.catch(() => {});  // the plain way below says what went wrong
  for (const f of SCREEN_FONTS) early.fonts[f].catch(() => {});

  const screen = $('screen');
  const pointer = $('pointer');
  const stage = $('stage');
  const screenContext = screen.getContext('2d');
  const pointerContext = pointer.getContext('2d');
  const picture = screenContext.createImageData(W, H);
  let arrow = null;
  let fs = null;
  let syncing = Promise.resolve();

  // --- The screen, centred. The scale counts the display's own pixels, so that every screen
  // pixel is the same square of them also where the browser puts more than one display pixel
  // (or a fraction more) in a page pixel: the largest whole scale that fits, as long as the
  // screen then fills at least two thirds of the view across or down; below that (a laptop's
  // 768 lines, a tablet held sideways, a phone), the largest scale that fits, drawn
  // nearest-neighbour so that edges stay crisp. Sizes in display pixels: the room beside the
  // controls, and the whole view.
  function scaleFor(roomWidth, roomHeight, viewWidth, viewHeight) {
    const fits = Math.min(roomWidth / W, roomHeight / H);
    const whole = Math.floor(fits);
    const fills = Math.max(whole * W / viewWidth, whole * H / viewHeight);
    return whole >= 1 && fills >= 2 / 3 ? whole : fits;
  }
  let place = { left: 0, top: 0, scale: 1 };  // the canvas in page pixels: offset, page px a screen px
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const scale = scaleFor(stage.clientWidth * ratio, stage.clientHeight * ratio,
                           window.innerWidth * ratio, window.innerHeight * ratio);
    const width = W * scale / ratio;
    const height = H * scale / ratio;
    const left = Math.max(0, Math.round((stage.clientWidth - width) / 2 * ratio) / ratio);
    const top = Math.max(0, Math.round((stage.clientHeight - height) / 2 * ratio) / ratio);
    for (const c of [screen, pointer]) {
      c.style.width = width + 'px';
      c.style.height = height + 'px';
      c.style.left = left + 'px';
      c.style.top = top + 'px';
    }
    place = { left, top, scale: width / W };
    placeEntry();
    // A phone held upright shows the screen at a third of its width.
    const upright = window.innerHeight > window.innerWidth && window.innerWidth < W;
    if (notices.upright !== upright) {
      notices.upright = upright;
      showNotices();
    }
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The controls' lines change (a notice comes, a narrower view wraps them): the stage with
  // them.
  if (window.ResizeObserver) new ResizeObserver(() => fit()).observe(stage);

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    pointer.focus();
  });
  // The right button is the program's: no context menu over the screen.
  pointer.addEventListener('contextmenu', (e) => e.preventDefault());
  // The keys go to the program whenever the pilot last clicked the screen or beside it.
  stage.addEventListener('mousedown', () => pointer.focus());

  // --- The input over the field that an editor runs in. The host names the field when an
  // editor opens and closes it; a tap that will open one focuses the input at once, within
  // the tap, as a phone or tablet needs to bring up its keyboard. Keys typed into it reach the
  // program as the keys of a keyboard do: hardware keys through their keydown, which the
  // program takes (so the input never changes); an on-screen keyboard's text, which comes as
  // input without a usable keydown, is turned into those keys here.
  const entry = $('entry');
  const FIELD = { none: 0, number: 1, text: 2 };
  // The input always holds this text, so that an on-screen Backspace has something to delete.
  const HELD = '\u00a0\u00a0\u00a0\u00a0';
  let field = { kind: FIELD.none, x: 0, y: 0, width: 0, height: 0 };
  let tappedTimer = null;
  function placeEntry() {
    const box = field.kind === FIELD.none ? { x: 0, y: 0, width: 1, height: 1 } : field;
    entry.style.left = place.left + box.x * place.scale + 'px';
    entry.style.top = place.top + box.y * place.scale + 'px';
    entry.style.width = Math.max(1, box.width * place.scale) + 'px';
    entry.style.height = Math.max(1, box.height * place.scale) + 'px';
  }
  function holdEntry() {
    entry.value = HELD;
    entry.setSelectionRange(HELD.length, HELD.length);
  }
  function focusEntry(kind) {
    // Digits with a decimal point (iOS shows one for "decimal", not for "numeric").
    entry.inputMode = kind === FIELD.number ? 'decimal' : 'text';
    if (document.activeElement !== entry) entry.focus({ preventScroll: true });
    holdEntry();
  }
  function key(name, extra) {
    const target = document.activeElement === entry ? entry : pointer;
    target.dispatchEvent(new KeyboardEvent('keydown', Object.assign({ key: name, code: '', bubbles: true, cancelable: true }, extra || {})));
  }
  entry.addEventListener('input', (e) => {
    if (e.isComposing) return;  // the word is typed when the composition ends
    const now = entry.value;
    let same = 0;
    while (same < HELD.length && same < now.length && now[same] === HELD[same]) ++same;
    for (let k = same; k < HELD.length; ++k) key('Backspace');
    for (const c of now.slice(same)) key(c === '\n' ? 'Enter' : c);
    holdEntry();
  });
  entry.addEventListener('compositionend', () => entry.dispatchEvent(new Event('input')));
  // An on-screen keyboard's Done or Go, where it sends no Enter key of its own.
  entry.addEventListener('change', () => holdEntry());
  $('copydown').addEventListener('mousedown', (e) => e.preventDefault());  // keeps the field's focus
  // After a control the keys go on to the program: to the field while one is edited (the
  // on-screen keyboard stays), else to the screen.
  const keysBack = () => { if (document.activeElement !== entry) pointer.focus(); };
  $('copydown').addEventListener('click', () => {
    key('a', { code: 'KeyA', altKey: true });
    keysBack();
  });

  // The worksheet's own keys for a touch screen, which has no right button and often no ?
  // or Ctrl: each control gives the program the key it stands for. ? explains the value
  // under the cursor, or else the one last tapped (where the pointer stays); a number's
  // editor that the tap opened ends first, as a tap beside it would end it. A name or a file
  // name prompt is left to the pilot: Enter there would save or load.
  for (const id of ['working', 'undo', 'redo']) {
    $(id).addEventListener('mousedown', (e) => e.preventDefault());  // keeps the field's focus
  }
  $('working').addEventListener('click', () => {
    if (field.kind === FIELD.text) {
      note('Close the editor first (Enter), then choose Show working.');
      return;
    }
    if (field.kind === FIELD.number) key('Enter');
    key('?');
    keysBack();
  });
  $('undo').addEventListener('click', () => { key('z', { code: 'KeyZ', ctrlKey: true }); keysBack(); });
  $('redo').addEventListener('click', () => { key('y', { code: 'KeyY', ctrlKey: true }); keysBack(); });

  function note(text) { $('note').textContent = text; }

  // --- One line of what the pilot should know about this page, beside the controls.
  const notices = { upright: false, storage: false, update: null, memoryOnly: false };
  function showNotices() {
    const line = $('notice');
    if (!line) return;  // the page says only why Korvel cannot run here
    line.textContent = '';
    const say = (text) => line.appendChild(document.createTextNode((line.childNodes.length ? ' ' : '') + text));
    if (notices.update) {
      say('A new version is ready;');
      const b = document.createElement('button');
      b.type = 'button';
      b.id = 'reload';
      b.textContent = 'reload';
      b.addEventListener('click', notices.update);
      line.appendChild(b);
    }
    if (notices.memoryOnly) {
      say('The browser\'s storage did not answer within ' + SYNC_LIMIT_MS / 1000 + ' s: Korvel started ' +
          'without the stored worksheets and keeps what is saved in this page only, until it ' +
          'closes; Download pair keeps it.');
    } else if (notices.storage) {
      say('Worksheets may be cleared by the browser: Download pair keeps them safe.');
    }
    if (notices.upright) say('Landscape works better.');
  }
  fit();

  // --- Offline: the service worker keeps this build for the next start without a network.
  // A new build waits beside the running one until the pilot chooses to reload.
  if ('serviceWorker' in navigator) {
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (reloading) window.location.reload();
    });
    const offer = (registration) => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      notices.update = () => {
        reloading = true;
        registration.waiting.postMessage('korvel-activate');
      };
      showNotices();
    };
    navigator.serviceWorker.register('sw.js').then((registration) => {
      offer(registration);
      registration.addEventListener('updatefound', () => {
        const next = registration.installing;
        if (next) next.addEventListener('statechange', () => { if (next.state === 'installed') offer(registration); });
      });
    }, (err) => console.warn('Korvel works without a network only where a service worker runs: ' + err));
  }

  // Worksheets are kept for good only where the browser agrees to; where it does not (or
  // keeps the storage for this session only), the pilot hears it once, in that line.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted()
      .then((kept) => kept || navigator.storage.persist())
      .then((kept) => { notices.storage = !kept; showNotices(); }, () => { notices.storage = true; showNotices(); });
  } else {
    notices.storage = true;
  }

  // --- Files in the browser's storage.
  function names() {
    try {
      return fs.readdir(STORE).filter((n) => n !== '.' && n !== '..' && !n.startsWith('.'));
    } catch (e) {
      return [];
    }
  }
  // Worksheets: every base name that has both a .cp and a .nvg file (any case).
  function pairs() {
    const list = names();
    const find = (base, ext) => list.find((n) => n.toLowerCase() === (base + ext).toLowerCase());
    const bases = new Map();
    for (const n of list) {
      const m = /^(.*)\.(cp|nvg)$/i.exec(n);
      if (!m) continue;
      const key = m[1].toUpperCase();
      if (!bases.has(key) && find(m[1], '.cp') && find(m[1], '.nvg')) {
        bases.set(key, { name: m[1], cp: find(m[1], '.cp'), nvg: find(m[1], '.nvg') });
      }
    }
    return [...bases.values()].sort((a, b) => (a.name < b.name ? -1 : 1));
  }
  function refresh() {
    const select = $('sheets');
    const chosen = select.value;
    select.textContent = '';
    for (const p of pairs()) {
      const o = document.createElement('option');
      o.value = p.name;
      o.textContent = p.name;
      select.appendChild(o);
    }
    if ([...select.options].some((o) => o.value === chosen)) select.value = chosen;
    $('download').disabled = select.options.length === 0;
    const printed = names().includes('lpt1.prn');
    $('prn').disabled = !printed;
    $('page').disabled = !printed;
    offerKneeboard();
  }
  // Copies the files to IndexedDB, every copy through this one queue: each waits for the one
  // before it, and each ends (done or failed) within SYNC_LIMIT_MS, also when IndexedDB never
  // answers, as it does not when the quota aborts its transaction or the database goes away.
  const SYNC_LIMIT_MS = 4000;
  let idbfs = null;
  let failCopy = null;  // ends the copy under way with a failure
  function copyOnce() {
    return new Promise((resolve, reject) => {
      let over = false;
      const end = (err) => {
        if (over) return;
        over = true;
        clearTimeout(timer);
        failCopy = null;
        if (!err) {
          resolve();
          return;
        }
        // The next copy opens the database afresh, so storage that recovers works again
        // without a reload.
        const db = idbfs.dbs[STORE];
        delete idbfs.dbs[STORE];
        try { if (db) db.close(); } catch (e) { /* already closed */ }
        reject(err);
      };
      const timer = setTimeout(() => end(new Error('no answer in ' + SYNC_LIMIT_MS / 1000 + ' s')),
                               SYNC_LIMIT_MS);
      failCopy = end;
      try {
        idbfs.syncfs(fs.lookupPath(STORE).node.mount, false, (err) => end(err || null));
      } catch (e) {
        end(e);
      }
    });
  }
  // The storage did not answer at the start: the files live in this page only, and nothing is
  // copied to IndexedDB, where a copy of this page's files would delete the worksheets that
  // are stored but were never read.
  let memoryOnly = false;
  function sync() {
    if (memoryOnly) {
      // The program says it saved; the pilot hears where to, beside it.
      return Promise.resolve().then(() => {
        refresh();
        note('Kept in this page only (the browser\'s storage did not answer at the start): ' +
             'Download pair keeps a worksheet.');
      });
    }
    const next = syncing.then(copyOnce);
    syncing = next.catch(() => {});
    // A note the refresh makes (the kneeboard log's download) stays; one of a failure goes.
    return next.then(() => { note(''); refresh(); }, (err) => {
      note('The browser\'s storage refused the files: ' + (err && err.message ? err.message : err));
      throw err;
    });
  }
  // IndexedDB reports a refused commit (the quota) only as an aborted transaction, which
  // IDBFS does not listen for; a database closed or deleted from elsewhere must not keep a
  // dead connection. Both end the copy under way at once.
  function watchDatabase(db) {
    if (db.korvelWatched) return;
    db.korvelWatched = true;
    const open = db.transaction.bind(db);
    db.transaction = (...args) => {
      const t = open(...args);
      t.addEventListener('abort', () => { if (failCopy) failCopy(t.error || new Error('aborted')); });
      return t;
    };
    db.addEventListener('versionchange', () => {
      db.close();
      if (idbfs.dbs[STORE] === db) delete idbfs.dbs[STORE];
    });
    db.addEventListener('close', () => {
      if (idbfs.dbs[STORE] === db) delete idbfs.dbs[STORE];
      if (failCopy) failCopy(new Error('the database was closed'));
    });
  }
  // The storage as the program's files see it: IDBFS, except that a file's fsync copies
  // nothing. The file store makes each whole write lasting at once through sync(), so the
  // storage goes from the old pair to the new one in one transaction, and no wait of the
  // program hangs on a copy that cannot call back.
  function storageType(IDBFS) {
    idbfs = IDBFS;
    const getDB = IDBFS.getDB;
    IDBFS.getDB = (name, callback) => {
      if (memoryOnly) {
        callback(new Error('the storage is not used'));
        return;
      }
      if (earlyDatabase && name === STORE) {
        // The connection the page opened at its start, when it is what IDBFS would open.
        const opening = earlyDatabase;
        earlyDatabase = null;
        opening.then((db) => {
          if (db && !IDBFS.dbs[name] && !memoryOnly && DB_VERSION === IDBFS.DB_VERSION &&
              DB_FILES === IDBFS.DB_STORE_NAME && db.objectStoreNames.contains(DB_FILES)) {
            IDBFS.dbs[name] = db;
          } else if (db) {
            db.close();
          }
          IDBFS.getDB(name, callback);
        });
        return;
      }
      getDB(name, (err, db) => {
        if (db) watchDatabase(db);
        callback(err, db);
      });
    };
    // The start-up read that answers only after the page gave up on it must leave this page's
    // files alone: it would write the stored files over those of the same name that the pilot
    // saved here in the meantime, and hand the program files it started without.
    for (const step of ['storeLocalEntry', 'removeLocalEntry']) {
      const local = IDBFS[step];
      IDBFS[step] = (...args) => {
        const done = args[args.length - 1];
        if (memoryOnly) done(new Error('the storage answered too late'));
        else local(...args);
      };
    }
    const type = Object.create(IDBFS);
    type.syncfs = (mount, populate, done) => (populate ? IDBFS.syncfs(mount, true, done) : done(null));
    return type;
  }

  function download(file, as) {
    const bytes = fs.readFile(STORE + '/' + file);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = as || file;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  $('sheets').addEventListener('change', () => $('download').focus());
  $('download').addEventListener('click', () => {
    const p = pairs().find((q) => q.name === $('sheets').value);
    if (!p) return;
    download(p.cp);
    download(p.nvg);
    pointer.focus();
  });
  $('prn').addEventListener('click', () => { download('lpt1.prn'); pointer.focus(); });

  // --- The kneeboard log. The button gives the program what the pilot would: the right
  // button alone on its Print box. The program asks for the fuel reserve on its own screen
  // and writes NAME-kneeboard.pdf (kneeboard.pdf for a worksheet never saved); once that file
  // is in the storage, the page hands it to the browser as a download.
  const PRINT_BOX = { x: 596, y: 292 };  // framebuffer pixel inside the Print box
  let kneeboardAsked = 0;  // when the button was pressed (ms since the epoch); 0: not asked
  function offerKneeboard() {
    if (!kneeboardAsked) return;
    let file = null;
    let newest = kneeboardAsked;
    for (const n of names()) {
      if (!/(^|-)kneeboard\.pdf$/i.test(n)) continue;
      const t = fs.stat(STORE + '/' + n).mtime.getTime();
      if (t >= newest) { file = n; newest = t; }
    }
    if (!file) return;
    kneeboardAsked = 0;
    download(file);
    note('Kneeboard log: ' + file + ' downloaded.');
  }
  function pointerEvent(type, button, buttons) {
    const r = pointer.getBoundingClientRect();
    pointer.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, button, buttons,
      clientX: r.left + (PRINT_BOX.x + 0.5) * r.width / W,
      clientY: r.top + (PRINT_BOX.y + 0.5) * r.height / H,
    }));
  }
  $('kneeboard').addEventListener('click', () => {
    kneeboardAsked = Date.now();
    note('Answer the fuel reserve question on the screen: Enter keeps the minutes shown.');
    pointer.focus();
    pointerEvent('mousemove', 0, 0);
    setTimeout(() => {
      pointerEvent('mousedown', 2, 2);
      setTimeout(() => pointerEvent('mouseup', 2, 0), 120);
    }, 120);
  });

  // Opening files from the computer: worksheet files only, as the Load command finds them.
  const LOAD_NAME = /^[A-Z0-9!#$'()-]{1,8}$/i;
  $('open').addEventListener('click', () => $('openfile').click());
  $('openfile').addEventListener('change', async (e) => {
    const taken = [];
    const refused = [];
    for (const f of e.target.files) {
      const m = /^(.*)\.(cp|nvg)$/i.exec(f.name);
      if (!m || f.name.includes('/') || f.size > 65536) {
        refused.push(f.name);
        continue;
      }
      // A file of the same name (in any case) is replaced only when the pilot says so.
      const same = names().filter((n) => n.toLowerCase() === f.name.toLowerCase());
      if (same.length && !window.confirm('Replace ' + same.join(', ') + ' in the browser\'s storage?')) {
        continue;
      }
      const data = new Uint8Array(await f.arrayBuffer());
      for (const n of same) fs.unlink(STORE + '/' + n);
      fs.writeFile(STORE + '/' + f.name, data);
      taken.push(f.name);
      if (!LOAD_NAME.test(m[1])) refused.push(f.name + ' (Load takes names of up to 8 letters, digits or ! # $ \' ( ) -)');
    }
    e.target.value = '';
    if (taken.length) await sync().catch(() => {});
    note((taken.length ? 'Opened ' + taken.join(', ') + '. ' : '') +
         (refused.length ? 'Not usable: ' + refused.join(', ') + '.' : ''));
    pointer.focus();
  });

  // --- The printed page: the ESC/P bit image at the printer's own geometry. Across, 60 dot
  // columns an inch; down, steps of 1/216 inch, each needle dot 1/72 inch (3 steps) high.
  // The head's first column is 1/4 inch from the left edge, its first line 1/2 inch down.
  const COLS = 8.5 * 60;
  const ROWS = 11 * 216;
  const LEFT = 15;
  const TOP = 108;
  function pagesOf(job) {
    const pages = [];
    let page = null;
    const newPage = () => { page = { dots: new Uint8Array(COLS * ROWS), used: false }; pages.push(page); };
    newPage();
    let column = 0;
    let row = 0;
    let spacing = 36;
    const dot = (c, r) => {
      if (c < 0 || c >= COLS) return;
      for (let k = r; k < r + 3; ++k) {
        if (k >= 0 && k < ROWS) { page.dots[k * COLS + c] = 1; page.used = true; }
      }
    };
    let i = 0;
    while (i < job.length) {
      const c = job[i];
      if (c === 13) { column = 0; ++i; } else if (c === 10) { row += spacing; ++i; } else if (c === 12) {
        newPage(); column = 0; row = 0; ++i;
      } else if (c === 27) {
        const command = i + 1 < job.length ? job[i + 1] : -1;
        if (command === 51 && i + 2 < job.length) { spacing = job[i + 2]; i += 3; } else if (command === 50) {
          spacing = 36; i += 2;
        } else if (command === 75 && i + 3 < job.length) {
          const count = job[i + 2] + 256 * job[i + 3];
          i += 4;
          for (let k = 0; k < count && i < job.length; ++k, ++i, ++column) {
            for (let needle = 0; needle < 8; ++needle) {
              if (job[i] & (0x80 >> needle)) dot(LEFT + column, TOP + row + needle * 3);
            }
          }
        } else { i += command >= 0 ? 2 : 1; }
      } else { ++i; }
    }
    while (pages.length > 1 && !pages[pages.length - 1].used) pages.pop();
    return pages;
  }
  function showPrintedPage() {
    const holder = $('pages');
    holder.textContent = '';
    for (const p of pagesOf(fs.readFile(STORE + '/lpt1.prn'))) {
      const c = document.createElement('canvas');
      c.width = COLS;
      c.height = ROWS;
      const ctx = c.getContext('2d');
      const img = ctx.createImageData(COLS, ROWS);
      for (let k = 0; k < p.dots.length; ++k) {
        const v = p.dots[k] ? 0 : 255;
        img.data[4 * k] = v; img.data[4 * k + 1] = v; img.data[4 * k + 2] = v; img.data[4 * k + 3] = 255;
      }
      ctx.putImageData(img, 0, 0);
      holder.appendChild(c);
    }
    $('printview').style.display = 'block';
  }
  $('page').addEventListener('click', showPrintedPage);
  $('printnow').addEventListener('click', () => window.print());
  $('closeview').addEventListener('click', () => { $('printview').style.display = 'none'; pointer.focus(); });

  // --- What the program's host asks of the page.
  let faces = null;  // the kneeboard log's faces: their promise, once asked for
  const page = {
    titleMs: null,
    present(rgba) {
      picture.data.set(rgba);
      screenContext.putImageData(picture, 0, 0);
      // The title is on the screen once its band's bottom line (pixel row 46) is drawn: bright
      // green, or the night palette's amber.
      if (page.titleMs === null && rgba[4 * (46 * W + 320) + 1] > 150) {
        page.titleMs = performance.now();
        mark('korvel-title');
        setTimeout(() => page.kneeboardFaces(), 0);
      }
    },
    // The kneeboard log's two faces in the program's font directory, fetched once, after the
    // title (or at the first kneeboard PDF, if that comes sooner): true when both are there.
    kneeboardFaces() {
      if (!faces) {
        faces = Promise.all(KNEEBOARD_FACES.map((f) => fetchBytes(f)
          .then((data) => fs.writeFile('/fonts/' + f, new Uint8Array(data)))))
          .then(() => true, (err) => {
            console.warn('Korvel: the kneeboard log\'s font files did not load: ' + err.message);
            faces = null;  // the next kneeboard PDF tries again
            return false;
          });
      }
      return faces;
    },
    setArrow(rows, width, height, fill) {
      arrow = pointerContext.createImageData(width, height);
      for (let k = 0; k < width * height; ++k) {
        const m = rows[k];
        for (let c = 0; c < 3; ++c) arrow.data[4 * k + c] = m === 'X' ? 0 : fill[c];
        arrow.data[4 * k + 3] = m === '.' ? 0 : 255;
      }
    },
    pointer(visible, x, y) {
      pointerContext.clearRect(0, 0, W, H);
      if (visible && arrow) pointerContext.putImageData(arrow, x, y);
    },
    textLine(line) {
      const t = $('textscreen');
      t.hidden = false;
      t.textContent += line + '\n';
    },
    display(open) {
      screen.hidden = !open;
      pointer.hidden = !open;
      if (open) pointer.focus();
    },
    ended(status) {
      page.endedWith = status;
      screen.hidden = true;
      pointer.hidden = true;
      page.textLine(status === 0 ? 'Korvel has ended. Reload the page to start it again.'
                                 : 'Korvel has stopped.');
    },
    field(kind, x, y, width, height) {
      clearTimeout(tappedTimer);
      field = { kind, x, y, width, height };
      placeEntry();
      if (kind !== FIELD.none) {
        focusEntry(kind);
      } else if (document.activeElement === entry) {
        entry.blur();  // the on-screen keyboard goes with the editor
        pointer.focus({ preventScroll: true });
      }
    },
    tappedField(kind) {
      focusEntry(kind);
      // A tap that opened nothing after all (the worksheet was not shown) lets it go again.
      clearTimeout(tappedTimer);
      tappedTimer = setTimeout(() => { if (field.kind === FIELD.none) page.field(FIELD.none, 0, 0, 0, 0); }, 1500);
    },
    sync,
    printed() { refresh(); note('Printed: lpt1.prn and its page are ready.'); },
  };
  window.korvelPage = page;

  let lockState = 'waiting';  // the one-page lock: waiting, held or refused
  let lockWaiter = null;      // lets the program start once the lock is held

  window.Module = {
    // The code compiled above; where that failed, fetched and compiled here once more.
    instantiateWasm(imports, receive) {
      const plainly = () => fetch('korvel.wasm')
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('korvel.wasm: ' + r.status))))
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((made) => receive(made.instance, made.module));
      early.code.then((code) => WebAssembly.instantiate(code, imports)
        .then((instance) => receive(instance, code)), plainly)
        .catch((err) => plain('Korvel could not be loaded (korvel.wasm): ' + err.message));
      return {};
    },
    korvelPage: page,
    preRun: [() => {
      if (lockState !== 'held') {
        Module.addRunDependency('korvel-lock');
        lockWaiter = () => Module.removeRunDependency('korvel-lock');
        if (lockState === 'refused') return;
      }
      fs = Module.FS;
      fs.mkdir(STORE);
      fs.mount(storageType(fs.filesystems.IDBFS), {}, STORE);
      Module.addRunDependency('korvel-storage');
      // A database that never answers (stuck, or blocked for good) must not hold the start:
      // after the sync queue's time limit the program starts with no stored files and keeps
      // what it saves in this page only, and the page says so.
      let answered = false;
      const giveUp = setTimeout(() => {
        answered = true;
        memoryOnly = true;
        notices.memoryOnly = true;
        showNotices();
        console.warn('Korvel: IndexedDB did not answer within ' + SYNC_LIMIT_MS / 1000 + ' s');
        Module.removeRunDependency('korvel-storage');
      }, SYNC_LIMIT_MS);
      idbfs.syncfs(fs.lookupPath(STORE).node.mount, true, (err) => {
        if (answered) return;
        answered = true;
        clearTimeout(giveUp);
        if (lockState === 'refused') return;
        if (err) {
          plain('Korvel could not open the browser\'s storage (IndexedDB): ' + err);
          return;
        }
        refresh();
        Module.removeRunDependency('korvel-storage');
      });
      // The screen's font files beside the page into the program's font directory; the
      // kneeboard log's faces join them later (kneeboardFaces).
      fs.mkdir('/fonts');
      for (const f of SCREEN_FONTS) {
        Module.addRunDependency('korvel-font-' + f);
        early.fonts[f].then((data) => {
            fs.writeFile('/fonts/' + f, new Uint8Array(data));
            Module.removeRunDependency('korvel-font-' + f);
          }, (err) => plain('Korvel could not load its font file ' + f + ': ' + err.message));
      }
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => mark('korvel-main'),
    onAbort: (what) => plain('Korvel stopped: ' + what),
  };
  function start() {
    const script = document.createElement('script');
    script.src = 'korvel.js';
    script.onerror = () => plain('Korvel could not be loaded (korvel.js).');
    document.body.appendChild(script);
  }
  // One page of Korvel at a time: each page copies its whole file list to the storage, so a
  // second page would drop what the first one saved. The lock is held while the page lives.
  // korvel.js loads meanwhile; the program starts only once the lock is held.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('korvel-storage', { ifAvailable: true }, (lock) => {
      if (!lock) {
        lockState = 'refused';
        plain('Korvel is already open in another tab or window of this browser. Close it (or ' +
              'use that one), then reload this page.');
        return undefined;
      }
      lockState = 'held';
      if (lockWaiter) lockWaiter();
      return new Promise(() => {});
    });
  } else {
    lockState = 'held';
  }
  start();
  mark('korvel-page');
})();
