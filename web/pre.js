// Runs inside the program's module before main (emcc --pre-js): the player's store in the
// browser, and the calls between the game and the page (page.js).

// The store: /store is kept in IndexedDB. It is read back before main opens it; after every
// durable step the game asks for a copy to IndexedDB (one at a time: what comes while a
// copy runs is taken by the next). A browser that refuses storage (a private window, a
// full quota) is told to the player once, and the game plays on with the coins in memory.
Module.goldriftStore = {
  available: false,
  busy: false,
  again: false,
  refused: function (why) {
    this.available = false;
    if (Module.goldriftNotice) Module.goldriftNotice("storage", why);
  },
  sync: function () {
    if (!this.available) return;
    if (this.busy) {
      this.again = true;
      return;
    }
    this.busy = true;
    var store = this;
    FS.syncfs(false, function (err) {
      store.busy = false;
      if (err) {
        store.refused(String(err));
        return;
      }
      store.copies = (store.copies || 0) + 1;
      if (store.again) {
        store.again = false;
        store.sync();
      }
    });
  },
};

Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir("/store");
  var store = Module.goldriftStore;
  var done = false;
  addRunDependency("goldrift-store");
  function finish(err) {
    if (done) return;
    done = true;
    if (err) store.refused(String(err));
    else store.available = true;
    removeRunDependency("goldrift-store");
  }
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
    FS.mount(IDBFS, {}, "/store");
    FS.syncfs(true, finish);
    // A browser that never answers (some private modes) must not hold the game back.
    setTimeout(function () {
      finish(new Error("IndexedDB did not answer"));
    }, 4000);
  } catch (e) {
    finish(e);
  }
});
