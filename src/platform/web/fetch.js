// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's side of FetchHttpClient.cpp: one attempt of a request through fetch. Its answer comes back to
// bfFetchDone(id, status, error, body, headers as JSON). A timeout aborts the attempt; no answer at all (the
// network, the browser refusing a cross-origin request) is status 0 with the reason.
mergeInto(LibraryManager.library, {
  bfStartFetch: function (id, method, url, headers, body, bodyLength, timeoutMs) {
    var init = { method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)), cache: 'no-store' };
    // The bytes as they are: a replay is binary, and text decoding would mangle it (and stop at its first zero).
    if (init.method !== 'GET') init.body = HEAPU8.slice(body, body + bodyLength);
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = null;
    if (abort) {
      init.signal = abort.signal;
      timer = setTimeout(function () { abort.abort(); }, timeoutMs);
    }
    function done(status, error, text, heads) {
      if (timer !== null) clearTimeout(timer);
      Module.ccall('bfFetchDone', null, ['number', 'number', 'string', 'string', 'string'],
                   [id, status, error, text, JSON.stringify(heads)]);
    }
    fetch(UTF8ToString(url), init)
      .then(function (r) {
        var heads = {};
        r.headers.forEach(function (v, k) { heads[k.toLowerCase()] = v; });
        return r.text().then(function (text) { done(r.status, '', text, heads); });
      })
      .catch(function (e) {
        done(0, e && e.name === 'AbortError' ? 'timed out' : 'unreachable: ' + e, '', {});
      });
  },
});
