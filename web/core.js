// The page's side of the core's binding (binding.cpp): bytes into and out
// of the core, and the reading of a file in slices for it. Joined with
// page.js into the page's one script, behind emscripten's loader.
'use strict';
const corvalinCore = (function () {
  const core = Module;
  const utf8 = new TextEncoder();
  const text = (bytes) => new TextDecoder('utf-8').decode(bytes);
  // The bytes sliced for each slot's last load.
  const sliced = [0, 0, 0];

  // ---- the core's buffers ----
  function put(...parts) {
    const bytes = parts.map((part) => typeof part === 'string' ? utf8.encode(part) : part);
    const size = bytes.reduce((sum, part) => sum + part.length, 0);
    let at = core._cw_in_buffer(size);
    for (const part of bytes) { HEAPU8.set(part, at); at += part.length; }
    return bytes.map((part) => part.length);
  }
  function result() {
    const at = core._cw_result_data();
    return HEAPU8.slice(at, at + core._cw_result_size());
  }
  const resultText = () => text(result());
  function indexes() {
    const bytes = result();
    return Array.from(new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4));
  }
  // Cells as the binding joins them: length, ':', bytes.
  function cells(bytes) {
    const out = [];
    for (let at = 0; at < bytes.length;) {
      let colon = at;
      while (bytes[colon] !== 58) colon++;
      const size = Number(text(bytes.subarray(at, colon)));
      out.push(text(bytes.subarray(colon + 1, colon + 1 + size)));
      at = colon + 1 + size;
    }
    return out;
  }

  // ---- reading: the slices of each slot's file, and what they cost ----
  const caches = [[], [], []];
  core.corvalinSlicedRead = function (slot, offset, size, buffer) {
    const chunk = caches[slot].find((c) => c.offset <= offset && offset + size <= c.offset + c.bytes.length);
    if (!chunk) return -1;
    HEAPU8.set(chunk.bytes.subarray(offset - chunk.offset, offset - chunk.offset + size), buffer);
    return size;
  };
  // Slices what the cache lacks of [offset, offset + size) and joins it to
  // the chunks it touches, so each byte is sliced once.
  async function fill(slot, file, offset, size) {
    const cache = caches[slot];
    let start = offset, end = offset + size;
    const touching = cache.filter((c) => c.offset <= end && start <= c.offset + c.bytes.length);
    for (const c of touching) { start = Math.min(start, c.offset); end = Math.max(end, c.offset + c.bytes.length); }
    const joined = new Uint8Array(end - start);
    let at = start;
    for (const c of touching.sort((a, b) => a.offset - b.offset)) {
      if (c.offset > at) { joined.set(await slice(slot, file, at, c.offset), at - start); }
      joined.set(c.bytes, c.offset - start);
      at = Math.max(at, c.offset + c.bytes.length);
    }
    if (at < end) joined.set(await slice(slot, file, at, end), at - start);
    caches[slot] = cache.filter((c) => !touching.includes(c)).concat([{ offset: start, bytes: joined }]);
  }
  // A file gone or changed since it was given fails as the window's reader
  // fails on it; anything else the browser refuses with its own words.
  const refusals = { NotFoundError: 2, NotReadableError: 5, SecurityError: 5 };
  async function slice(slot, file, start, end) {
    sliced[slot] += end - start;
    try {
      return new Uint8Array(await file.slice(start, end).arrayBuffer());
    } catch (error) {
      if (!(error.name in refusals)) throw error;
      core._cw_io_message(refusals[error.name]);
      throw new Error(resultText());
    }
  }
  // Runs a load of the binding until it needs no more bytes; 0 or 3 when
  // done, a failure thrown with the core's message.
  async function readThrough(slot, file, call) {
    caches[slot] = [];
    sliced[slot] = 0;
    for (;;) {
      const answer = call();
      if (answer === 0 || answer === 3) return answer;
      if (answer === 2) throw new Error(resultText());
      await fill(slot, file, core._cw_need_offset(), core._cw_need_size());
    }
  }

  return { core, utf8, text, put, result, resultText, indexes, cells, readThrough, sliced };
})();
