// The page around the game: downloads the program and its data with a loading bar, starts
// it on the canvas, and keeps the things only a page has: the service worker (offline play),
// pausing while hidden, sound unlocked by the first tap, notices, and window.goldrift, the
// hooks that tests and tools use (docs/web.md).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill");
  var what = loading.querySelector(".what");
  var notice = document.getElementById("notice");
  var game = 0; // the program's game object, passed back to its hooks
  var readyResolve;
  var ready = new Promise(function (resolve) { readyResolve = resolve; });
  var firstFrame;
  var firstFrameResolve;
  var firstFramePromise = new Promise(function (resolve) { firstFrameResolve = resolve; });

  // --- offline: the service worker keeps every file of this version ---------------------
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline copy: " + e); });
  }

  // --- notices: each said once a visit ------------------------------------------------
  var told = {};
  var texts = {
    storage: "This browser keeps nothing for this page (private window or full storage): " +
             "your coins last until you close it.",
  };
  function tell(kind) {
    if (told[kind]) return;
    told[kind] = true;
    notice.textContent = texts[kind] || kind;
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
  }
  notice.addEventListener("pointerdown", function () { notice.hidden = true; });

  // --- download with a loading bar ------------------------------------------------------
  var files = [{ url: "goldrift.wasm" }, { url: "goldrift.data" }];
  function progress() {
    var got = 0, total = 0;
    files.forEach(function (f) { got += f.got || 0; total += f.size || 0; });
    var share = total > 0 ? Math.min(1, got / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    loading.setAttribute("aria-valuenow", String(Math.round(share * 100)));
    what.textContent = total > 0 ? "Loading… " + (got / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB"
                                 : "Loading…";
  }
  function download(f) {
    return fetch(f.url).then(function (response) {
      if (!response.ok) throw new Error(f.url + ": " + response.status);
      f.size = Number(response.headers.get("content-length")) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      f.got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          f.got += step.value.length;
          if (f.got > f.size) f.size = f.got; // sent compressed: the length told was smaller
          progress();
          return pump();
        });
      }
      return pump().then(function () {
        var all = new Uint8Array(f.got);
        var at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all.buffer;
      });
    }).then(function (buffer) { f.buffer = buffer; f.got = f.size = buffer.byteLength; progress(); });
  }

  function failed(e) {
    what.textContent = "The game could not load: " + e;
    console.error("goldrift: " + e);
  }

  Promise.all(files.map(download)).then(start, failed);

  function start() {
    what.textContent = "Starting…";
    var wasm = files[0].buffer, data = files[1].buffer;
    window.Module = {
      canvas: canvas,
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { receive(r.instance, r.module); }, failed);
        return {};
      },
      getPreloadedPackage: function (name, size) {
        return data;
      },
      print: function (line) { console.log(line); },
      printErr: function (line) { console.warn(line); },
      goldriftAttach: function (g) {
        game = g;
        readyResolve();
      },
      goldriftFirstFrame: function () {
        firstFrame = performance.now();
        performance.mark("goldrift-first-frame");
        loading.hidden = true;
        firstFrameResolve(firstFrame);
      },
      goldriftNotice: tell,
      onAbort: function (why) { failed(why); },
    };
    var script = document.createElement("script");
    script.src = "goldrift.js";
    script.onerror = function () { failed("goldrift.js did not load"); };
    document.body.appendChild(script);
  }

  // --- sound: browsers start it suspended until the player touches the page ----------------
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function unlock() {
    var ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });

  // --- hidden: the game and its sound pause, and go on when the page shows again ----------
  document.addEventListener("visibilitychange", function () {
    if (!game) return;
    Module._goldrift_web_visibility(game, document.hidden ? 1 : 0);
    var ctx = audioContext();
    if (ctx) {
      if (document.hidden) ctx.suspend();
      else ctx.resume();
    }
  });

  // No page zoom or scroll from gestures the game does not use.
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });

  // --- the hooks ------------------------------------------------------------------------
  window.goldrift = {
    // Resolves once the game runs (its hooks answer).
    ready: ready,
    // Resolves with the time (ms since the page's start) of the game's first frame.
    firstFrame: firstFramePromise,
    // The shown objects as the shot script's `objects` step lists them, in CSS pixels of the page.
    objects: function () {
      if (!game) return [];
      var list = JSON.parse(Module.UTF8ToString(Module._goldrift_web_objects(game)));
      var box = canvas.getBoundingClientRect();
      var sx = box.width / canvas.width, sy = box.height / canvas.height;
      return list.map(function (o) {
        return { name: o.name, x: box.left + o.x * sx, y: box.top + o.y * sy, w: o.w * sx, h: o.h * sy,
                 visible: o.visible, interactable: o.interactable };
      });
    },
    // The player's coins (-1 before the game has a player).
    balance: function () {
      return game ? Module._goldrift_web_balance(game) : -1;
    },
    // The player and the machine's spin: {coins, totalBet, level, freeSpins, spinning,
    // autoPlay, spins, win, pending} (pending: the record of the spin being paid, null between spins); null
    // before the game has a player.
    player: function () {
      return game ? JSON.parse(Module.UTF8ToString(Module._goldrift_web_player(game))) : null;
    },
    // Runs a machine hook as a winning pay-table entry does ("StartFortuneWheel": the bonus
    // wheel); "" when it ran, else what was wrong.
    hook: function (name) {
      if (!game) return "the game is not running";
      var size = Module.lengthBytesUTF8(name) + 1, text = Module._malloc(size);
      Module.stringToUTF8(name, text, size);
      var error = Module.UTF8ToString(Module._goldrift_web_hook(game, text));
      Module._free(text);
      return error;
    },
    // Frames the game has stepped (they stop while the page is hidden).
    frames: function () {
      return game ? Module._goldrift_web_frames(game) : 0;
    },
    // The notices told so far this visit, by kind ("storage": the browser keeps nothing).
    notices: function () {
      return Object.keys(told);
    },
    // Copies of the store made to IndexedDB so far, and whether the browser keeps it.
    store: function () {
      var s = window.Module && Module.goldriftStore;
      return s ? { available: s.available, copies: s.copies || 0, busy: s.busy } : null;
    },
  };
})();
