// The service worker: keeps every file of one version of the game, so that it starts with no
// network after the first visit. scripts/web writes the version (a hash of the files) and
// the file list in; a new version fills a new cache and removes the old ones.
"use strict";
var VERSION = "@VERSION@";
var FILES = "@FILES@".split(" ");
var CACHE = "goldrift-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf("goldrift-") === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's files from the cache (the page itself for any page address of the site); the
// network for the rest, and for what is not cached yet.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var lookup = request.mode === "navigate" ? "index.html" : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(lookup, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
