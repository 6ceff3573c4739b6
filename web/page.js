// The page: the main window's panes, menus, compare table and sheet over the
// core's binding (binding.cpp). Every text shown or copied comes from the
// core; this script only moves bytes and draws. Files are read here, in
// slices, and go nowhere else.
'use strict';
(function () {
  const { core, utf8, text, put, result, resultText, indexes, cells, readThrough, sliced } = corvalinCore;
  const $ = (id) => document.getElementById(id);
  const state = {
    base: document.title, origin: 'paste', file: null, name: '', sorted: false,
    pasted: null, display: null, selected: -1, other: null, copied: null,
    sliced, sheetStop: false, busy: 0,
  };

  function loadFile(slot, file, name) {
    return readThrough(slot, file, () => {
      const [size] = put(name);
      return core._cw_load_file(slot, size, file.size, state.sorted ? 1 : 0);
    });
  }

  // ---- the main window ----
  const m1 = $('m1'), lb1 = $('lb1'), status = $('status');
  function setStatus(line) { status.textContent = line; }
  function coreStatus(call, ...parts) { const sizes = put(...parts); call(...sizes); return resultText(); }
  function fillPanes(noSettingsName) {
    lb1.replaceChildren();
    state.selected = -1;
    const count = core._cw_entry_count(0);
    if (noSettingsName !== undefined) {
      m1.value = '';
      marks.replaceChildren();
      state.display = null;
      const line = coreStatus((size) => core._cw_no_settings_status(0, size), noSettingsName);
      lb1.dataset.placeholder = line;
      setStatus(line);
      return;
    }
    delete lb1.dataset.placeholder;
    const items = document.createDocumentFragment();
    for (let i = 0; i < count; i++) {
      core._cw_entry(0, i);
      const item = document.createElement('div');
      item.className = 'entry' + (core._cw_entry_changed(0, i) ? ' changed' : '');
      item.setAttribute('role', 'option');
      item.textContent = resultText();
      item.dataset.index = i;
      items.append(item);
    }
    lb1.append(items);
    core._cw_render(0, 1);
    state.display = result();
    m1.value = text(state.display);
    m1.setSelectionRange(0, 0);
    core._cw_status(0, -1);
    setStatus(resultText());
    if (count > 0) select(0);
  }
  // The item highlight: the entry's first occurrence in the left pane's text,
  // found by the core; without one, as many characters from the caret.
  function select(index) {
    const items = lb1.children;
    if (index < 0 || index >= items.length) return;
    if (state.selected >= 0 && items[state.selected]) items[state.selected].removeAttribute('aria-selected');
    state.selected = index;
    items[index].setAttribute('aria-selected', 'true');
    items[index].scrollIntoView({ block: 'nearest' });
    lb1.setAttribute('aria-activedescendant', '');
    const pane = utf8.encode(m1.value);
    const [size] = put(pane);
    const found = core._cw_find(0, index, size);
    core._cw_entry(0, index);
    const length = result().length ? text(result()).length : 0;
    const start = found > 0 ? text(pane.subarray(0, found - 1)).length : m1.selectionEnd;
    m1.focus();
    m1.setSelectionRange(start, Math.min(start + length, m1.value.length));
    lb1.focus();
    showSelection();
    core._cw_status(0, index);
    setStatus(resultText());
  }
  // The left pane shows its selection also while the list has the focus, as
  // the window's pane does: a copy of its text behind it marks the range.
  const marks = $('m1-marks');
  function showSelection() {
    const mark = document.createElement('mark');
    mark.textContent = m1.value.slice(m1.selectionStart, m1.selectionEnd);
    marks.replaceChildren(m1.value.slice(0, m1.selectionStart), mark, m1.value.slice(m1.selectionEnd) + '\n');
    marks.scrollTop = m1.scrollTop;
  }
  m1.addEventListener('scroll', () => { marks.scrollTop = m1.scrollTop; });
  m1.addEventListener('input', () => marks.replaceChildren());
  async function openFile(file) {
    state.origin = 'file';
    state.file = file;
    state.name = file.name;
    document.title = $('caption').textContent = state.base + ' - ' + file.name;
    m1.value = '';
    marks.replaceChildren();
    await busy(async () => {
      try {
        await loadFile(0, file, file.name);
      } catch (error) {
        setStatus(coreStatus(core._cw_read_error_status, file.name, error.message));
        fail(error.message);
        return;
      }
      fillPanes(core._cw_no_settings(0) ? file.name : undefined);
    });
  }
  function paste(pasted) {
    state.origin = 'paste';
    state.pasted = pasted;
    const [size] = put(pasted);
    core._cw_load_paste(size, state.sorted ? 1 : 0);
    fillPanes();
  }
  function sortList() {
    state.sorted = !state.sorted;
    $('sort-mark').textContent = state.sorted ? '\u2713' : '';
    $('SortList1').setAttribute('aria-checked', String(state.sorted));
    if (state.origin === 'file' && state.file) return openFile(state.file);
    if (state.pasted !== null) paste(state.pasted);
  }
  async function copy(bytes) {
    state.copied = bytes;
    const copied = text(bytes);
    try {
      await navigator.clipboard.writeText(copied);
    } catch (error) {
      // Without the asynchronous clipboard (an older browser, a page not
      // in focus) the selection's copy command still works.
      const area = document.createElement('textarea');
      area.value = copied;
      document.body.append(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
  }
  function copyRendered(what) {
    if (core._cw_render(0, what) === 2) return fail(resultText());
    return copy(result());
  }
  function copyLeftPane() {
    m1.select();
    const unedited = state.display && m1.value === text(state.display);
    return copy(unedited ? state.display : utf8.encode(m1.value));
  }
  function copyEntry() {
    if (state.selected < 0) return;
    core._cw_entry(0, state.selected);
    return copy(result());
  }

  // ---- failures: said in the page, as the error box says them ----
  function fail(message) {
    const shown = message.length && message.charCodeAt(message.length - 1) > 46 ? message + '.' : message;
    $('error-text').textContent = shown;
    $('error').showModal();
  }
  async function busy(work) {
    state.busy++;
    document.body.dataset.busy = state.busy;
    const started = performance.now();
    try { await work(); } catch (error) { fail(error.message); } finally {
      state.lastMs = performance.now() - started;
      state.busy--;
      document.body.dataset.busy = state.busy;
      document.body.dataset.loads = Number(document.body.dataset.loads || 0) + 1;
    }
  }

  // ---- the compare table ----
  const compareMarks = { same: '', changed: '*', only_a: '-', only_b: '+' };
  async function compareWith(file) {
    await busy(async () => {
      try {
        await loadFile(1, file, file.name);
      } catch (error) { fail(error.message); return; }
      state.other = file.name;
      showCompare();
    });
  }
  function compareNames() { return [state.name || 'this file', state.other]; }
  function showCompare() {
    const [a, b] = compareNames();
    const sizes = put(a, b);
    core._cw_compare(1, $('cb1').checked ? 1 : 0, ...sizes);
    const compared = cells(result());
    $('compare-caption').textContent = 'Compare - ' + a + ' / ' + b;
    const head = row('th', ['', 'Parameter', a, b]);
    const body = [];
    for (let i = 0; i < compared.length; i += 4) {
      const [status, key, valueA, valueB] = compared.slice(i, i + 4);
      const tr = row('td', [compareMarks[status], key, valueA, valueB]);
      if (status !== 'same') tr.className = 'differs';
      body.push(tr);
    }
    $('lv-compare').replaceChildren(head, ...body);
    core._cw_compare_notes();
    $('compare-status').textContent = resultText();
    $('compare').hidden = false;
  }
  function row(kind, values) {
    const tr = document.createElement('tr');
    for (const value of values) { const cell = document.createElement(kind); cell.textContent = value; tr.append(cell); }
    return tr;
  }
  function copyCompare() {
    const sizes = put(...compareNames());
    core._cw_compare(0, $('cb1').checked ? 1 : 0, ...sizes);
    return copy(result());
  }

  // ---- the sheet ----
  const sheet = { column: -1, ascending: true, rows: [], files: [] };
  async function openSheet(files, title) {
    state.sheetStop = false;
    sheet.rows = [];
    sheet.files = [];
    core._cw_sheet_clear();
    core._cw_sheet_heading();
    const heading = cells(result());
    $('sheet-caption').textContent = title ? 'Sheet - ' + title : 'Sheet';
    $('sheet').hidden = false;
    $('Button2').disabled = false;
    const headRow = row('th', heading);
    [...headRow.children].forEach((th, column) => th.addEventListener('click', () => sortSheet(column)));
    $('lv-sheet-head').replaceChildren(headRow);
    const paths = files.map((f) => f.path);
    put(...paths.flatMap((p) => [p, new Uint8Array(1)]));
    core._cw_walk_order(paths.length);
    const order = indexes();
    let counted = 0, skipped = 0, failed = 0;
    const say = (how) => setSheetStatus(how + count(counted, 'file', 'files') + ', ' + skipped + ' skipped, ' + failed + ' failed');
    say('Reading: ');
    await busy(async () => {
      for (const index of order) {
        if (state.sheetStop) break;
        const { file, path } = files[index];
        try {
          const answer = await readThrough(2, file, () => {
            const [size] = put(path);
            return core._cw_sheet_row(size, file.size);
          });
          if (answer === 3) { skipped++; continue; }
          counted++;
          sheet.rows.push(cells(result()));
          sheet.files.push(file);
          showSheet();
        } catch (error) {
          // Its row says why, as the window's sheet and --sheet give it.
          failed++;
          core._cw_sheet_failed(...put(path, error.message));
          sheet.rows.push(cells(result()));
          sheet.files.push(file);
          showSheet();
        }
        say('Reading: ');
      }
      $('Button2').disabled = true;
      say(state.sheetStop ? 'Stopped: ' : 'Done: ');
      showSheet();
    });
  }
  function count(n, one, many) { return n + ' ' + (n === 1 ? one : many); }
  function setSheetStatus(line) { $('sheet-status').textContent = line; }
  function sortSheet(column) {
    sheet.ascending = sheet.column === column ? !sheet.ascending : true;
    sheet.column = column;
    showSheet();
  }
  function showSheet() {
    const [size] = put($('Edit1').value);
    core._cw_sheet_view(size, sheet.column, sheet.ascending ? 1 : 0);
    const shown = indexes();
    $('lv-sheet').replaceChildren(...shown.map((i) => {
      const tr = row('td', sheet.rows[i]);
      tr.tabIndex = -1;
      tr.dataset.row = i;
      return tr;
    }));
  }
  function copySheet() { core._cw_sheet_text(); return copy(result()); }

  // ---- drops and pickers ----
  // Enter or a double-click on a sheet's row opens its file in the main window.
  function openRow(event) {
    const tr = event.target.closest('tr[data-row]');
    if (tr) openFile(sheet.files[Number(tr.dataset.row)]);
  }
  $('lv-sheet').addEventListener('dblclick', openRow);
  $('lv-sheet').addEventListener('keydown', (event) => { if (event.key === 'Enter') openRow(event); });
  $('lv-sheet').addEventListener('click', (event) => { const tr = event.target.closest('tr'); if (tr) tr.focus(); });
  async function dropped(transfer, target) {
    const entries = [...(transfer.items || [])].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    if (entries.length === 1 && entries[0].isDirectory) {
      return openSheet(await walkEntry(entries[0]), entries[0].name);
    }
    const files = [...transfer.files];
    if (files.length === 0) return;
    // A file dropped on the compare table is the other side, as on the window's.
    if (target && target.closest('#compare') && !$('compare').hidden) return compareWith(files[0]);
    await openFile(files[0]);
    if (files.length === 2) await compareWith(files[1]);
  }
  async function walkEntry(entry) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      return [{ file, path: entry.fullPath.replace(/^\//, '') }];
    }
    const reader = entry.createReader();
    const found = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      for (const child of batch) found.push(...await walkEntry(child));
    }
    return found;
  }

  // ---- commands, menus and keys ----
  const commands = {
    Open1: () => $('open-file').click(),
    OpenFolder1: () => $('open-folder').click(),
    CompareWith1: () => $('compare-file').click(),
    Copy1: copyLeftPane,
    CopyRightPane1: () => copyRendered(2),
    CopyRtPaneasparam1: () => copyRendered(3),
    CopyRtPaneasparam2: () => copyRendered(4),
    CopyasEncoderOptions1: () => copyRendered(6),
    CopyasffmpegOptions1: () => copyRendered(7),
    CopyasHandBrakeOptions1: () => copyRendered(8),
    Paste1: () => { $('paste-box').focus(); },
    SortList1: sortList,
    About1: () => $('about').showModal(),
  };
  const shortcuts = { 'Ctrl+O': 'Open1', 'Ctrl+Shift+O': 'OpenFolder1', 'Ctrl+D': 'CompareWith1', 'F1': 'About1' };
  corvalinMenus((name) => {
    Promise.resolve(commands[name]()).catch((error) => fail(error.message));
  }, shortcuts);
  lb1.addEventListener('click', (event) => {
    const item = event.target.closest('.entry');
    if (item) select(Number(item.dataset.index));
  });
  lb1.addEventListener('keydown', (event) => {
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 };
    if (moves[event.key]) { event.preventDefault(); select(Math.max(0, Math.min(lb1.children.length - 1, state.selected + moves[event.key]))); }
    if (event.key === 'Home') select(0);
    if (event.key === 'End') select(lb1.children.length - 1);
    if (event.ctrlKey && event.key.toLowerCase() === 'c') { event.preventDefault(); copyEntry(); }
  });
  // Ctrl+V and Ctrl+Shift+V paste settings wherever the left pane, which
  // takes a paste into its text, and the paste box do not have the focus.
  document.addEventListener('paste', (event) => {
    if (event.target === m1 || event.target.id === 'paste-box' || event.target.id === 'Edit1') return;
    event.preventDefault();
    paste(event.clipboardData.getData('text/plain'));
  });
  $('paste-go').addEventListener('click', () => paste($('paste-box').value));
  $('paste-box').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.ctrlKey) { event.preventDefault(); paste($('paste-box').value); }
  });
  $('open-file').addEventListener('change', (event) => { const f = event.target.files[0]; if (f) openFile(f); event.target.value = ''; });
  $('compare-file').addEventListener('change', (event) => { const f = event.target.files[0]; if (f) compareWith(f); event.target.value = ''; });
  $('open-folder').addEventListener('change', (event) => {
    const files = [...event.target.files].map((file) => ({ file, path: file.webkitRelativePath }));
    const title = files.length ? files[0].path.split('/')[0] : '';
    event.target.value = '';
    openSheet(files, title);
  });
  $('cb1').addEventListener('change', showCompare);
  $('compare-copy').addEventListener('click', copyCompare);
  $('compare-close').addEventListener('click', () => { $('compare').hidden = true; });
  $('Button1').addEventListener('click', copySheet);
  $('Button2').addEventListener('click', () => { state.sheetStop = true; });
  $('sheet-close').addEventListener('click', () => { state.sheetStop = true; $('sheet').hidden = true; });
  $('Edit1').addEventListener('input', showSheet);
  $('error-ok').addEventListener('click', () => $('error').close());
  $('about-ok').addEventListener('click', () => $('about').close());
  for (const target of [document.body]) {
    target.addEventListener('dragover', (event) => { event.preventDefault(); event.dataTransfer.dropEffect = 'copy'; });
    target.addEventListener('drop', (event) => { event.preventDefault(); dropped(event.dataTransfer, event.target); });
  }

  // What the browser tests and the benchmark read.
  window.corvalin = { state, paste, openFile, openSheet, dropped };
  core.onRuntimeInitialized = () => { document.body.dataset.ready = '1'; };
})();
