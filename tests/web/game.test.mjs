// The web build in Debian's chromium, emulating phones and a tablet with touch: the lobby,
// a machine and its spins, the store across reloads, the layout at several screen shapes,
// offline start, storage refused, and pausing while hidden. Needs build-web/site
// (scripts/web). Frame-rate and start-up figures are printed, not asserted.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { serve, launch, phonePage, openGame, waitForObject, waitForScreen, setHidden, tap, waitFor, shots, site } from "./harness.mjs";
import { existsSync } from "node:fs";

let server, browser;
const figures = [];
// A new player's coins, as the shipped game file gives them.
const startingCoins = JSON.parse(readFileSync(new URL("../../data/game.json", import.meta.url), "utf8")).player.defCoinsCount;
function figure(line) {
  figures.push(line);
  console.log(`# figure: ${line}`);
}

before(async () => {
  assert.ok(existsSync(join(site, "index.html")), `no site in ${site}: run scripts/web first`);
  mkdirSync(shots, { recursive: true });
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (figures.length) console.log("figures:\n  " + figures.join("\n  "));
});

// What is wrong with the controls of `objects` (CSS px) on a `width`×`height` page: every
// control shown and taking presses lies on the screen, and no two overlap. Half a device
// pixel of slack for the rounding of the listed rectangles.
function layoutProblems(objects, width, height, ratio) {
  const slack = 0.5 / ratio;
  const shown = objects.filter((o) => o.visible && o.interactable);
  const problems = [];
  const text = (o) => `${o.name} (${o.x.toFixed(1)} ${o.y.toFixed(1)} ${o.w.toFixed(1)}x${o.h.toFixed(1)})`;
  for (const o of shown) {
    if (o.x < -slack || o.y < -slack || o.x + o.w > width + slack || o.y + o.h > height + slack)
      problems.push("off the screen: " + text(o));
  }
  for (let i = 0; i < shown.length; ++i) {
    for (let j = i + 1; j < shown.length; ++j) {
      const a = shown[i], b = shown[j];
      const dx = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      const dy = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      if (dx > slack && dy > slack) problems.push(`overlap: ${text(a)} and ${text(b)}`);
    }
  }
  return problems;
}

async function checkLayout(page, size, what) {
  // The canvas is drawn at the device's pixel ratio, filling the page (no safe-area insets here).
  const canvas = await page.evaluate(() => ({ w: canvas.width, h: canvas.height }));
  assert.deepEqual(canvas, { w: size.width * size.ratio, h: size.height * size.ratio },
                   `${what}: the canvas is not drawn at the page's size times its pixel ratio`);
  const objects = await page.evaluate(() => window.goldrift.objects());
  assert.ok(objects.some((o) => o.visible && o.interactable), `${what}: nothing to press`);
  assert.deepEqual(layoutProblems(objects, size.width, size.height, size.ratio), [], `${what}: controls misplaced`);
  return objects;
}

// Animation-frame intervals while `during` runs, measured in the page.
async function frameIntervals(page, during) {
  await page.evaluate(() => {
    window.__frames = [];
    let last = performance.now();
    window.__frameLoop = (now) => {
      window.__frames.push(now - last);
      last = now;
      window.__frameId = requestAnimationFrame(window.__frameLoop);
    };
    window.__frameId = requestAnimationFrame(window.__frameLoop);
  });
  await during();
  return page.evaluate(() => {
    cancelAnimationFrame(window.__frameId);
    return window.__frames.slice(1);
  });
}

function frameFigure(label, intervals) {
  const sorted = [...intervals].sort((a, b) => a - b);
  const mean = intervals.reduce((a, b) => a + b, 0) / Math.max(1, intervals.length);
  const p95 = sorted[Math.floor(sorted.length * 0.95)] ?? 0;
  figure(`${label}: ${(1000 / mean).toFixed(1)} frames/s over ${intervals.length} frames ` +
         `(mean ${mean.toFixed(1)} ms, 95th percentile ${p95.toFixed(1)} ms, longest ${(sorted.at(-1) ?? 0).toFixed(1)} ms)`);
}

// One spin from the spin button, sampled every animation frame: the balance must first drop
// by exactly the total bet (none for a free spin), and end up higher by exactly the win the
// HUD shows for the spin.
async function spinOnce(page) {
  const button = await waitForObject(page, "SpinButton");
  const before = await waitFor(page, () => { const p = window.goldrift.player(); return p && p.totalBet > 0 && p; });
  await page.evaluate(() => {
    window.__samples = [];
    const sample = () => {
      window.__samples.push(window.goldrift.player());
      window.__sampler = requestAnimationFrame(sample);
    };
    window.__sampler = requestAnimationFrame(sample);
  });
  await tap(page, button);
  // The spin has begun, and it is over once no spin runs and the record is gone.
  await waitFor(page, () => window.__samples.some((p) => p.spinning));
  await waitFor(page, () => { const p = window.goldrift.player(); return !p.spinning && p.pending === null; },
                undefined, 60000);
  const samples = await page.evaluate(() => { cancelAnimationFrame(window.__sampler); return window.__samples; });
  const after = await page.evaluate(() => window.goldrift.player());
  const charged = samples.find((p) => p.coins !== before.coins);
  const bet = before.freeSpins === 0 ? before.totalBet : 0;
  if (bet > 0) assert.equal(charged?.coins, before.coins - bet, "the spin's charge");
  // The records of the payments never credit more than the spin's win in all.
  const recorded = Math.max(0, ...samples.filter((p) => p.pending).map((p) => p.pending.won));
  assert.ok(recorded <= after.win, `the spin's record credited ${recorded}, more than its win ${after.win}`);
  assert.equal(after.coins, before.coins - bet + after.win, "the balance after the spin: before, less the bet, plus the win");
  return { before, after, paid: after.win };
}

// The shared phone: 390×844 CSS px at 3×, touch, a phone's user agent.
const phone = { width: 390, height: 844, ratio: 3 };
let main; // the page the tests below go on with, in order

test("the lobby loads on a phone with no error, drawn at the device's pixel ratio", async () => {
  const context = await browser.createBrowserContext();
  main = { context, ...(await phonePage(context, phone)) };
  const started = Date.now();
  const firstFrame = await openGame(main.page, server.url);
  figure(`first lobby picture at 390x844: ${firstFrame.toFixed(0)} ms after the request ` +
         `(${Date.now() - started} ms round the test's own calls)`);
  // The loading bar went to its end and gave way to the game.
  assert.deepEqual(await main.page.$eval("#loading", (l) => ({ hidden: l.hidden, share: l.getAttribute("aria-valuenow") })),
                   { hidden: true, share: "100" });
  await waitForScreen(main.page, "Machine2");
  await checkLayout(main.page, phone, "lobby 390x844");
  assert.equal(await main.page.evaluate(() => window.goldrift.balance()), startingCoins, "a new player's coins");
  assert.deepEqual(main.log.errors, []);
  await main.page.screenshot({ path: join(shots, "lobby.png") });
});

test("a tap on Machine2 opens it; spins charge the bet and pay the win", async () => {
  const { page } = main;
  await tap(page, await waitForScreen(page, "Machine2"));
  await waitForScreen(page, "SpinButton");
  await checkLayout(page, phone, "machine 390x844");
  await page.screenshot({ path: join(shots, "machine.png") });
  // Spins until one wins (the balance's both moves), at most twelve.
  let won = null;
  for (let i = 0; i < 12 && !won; ++i) {
    let spin;
    const intervals = await frameIntervals(page, async () => { spin = await spinOnce(page); });
    if (i === 0) frameFigure("a spin at 390x844 (3x)", intervals);
    if (spin.paid > 0) won = spin;
  }
  assert.ok(won, "twelve spins without a win");
  await page.screenshot({ path: join(shots, "win.png") });
  assert.deepEqual(main.log.errors, []);
});

test("a reload shows the same balance and level", async () => {
  const { page } = main;
  const before = await page.evaluate(() => window.goldrift.player());
  // Every durable step reached IndexedDB before the page goes.
  await waitFor(page, () => !window.goldrift.store().busy);
  assert.ok((await page.evaluate(() => window.goldrift.store())).available);
  await page.reload({ waitUntil: "load" });
  await waitFor(page, () => window.goldrift && window.goldrift.balance() >= 0, undefined, 30000);
  const after = await page.evaluate(() => window.goldrift.player());
  assert.equal(after.coins, before.coins);
  assert.equal(after.level, before.level);
  assert.notEqual(after.coins, startingCoins, "the reloaded balance is a new player's");
});

test("a reload in the middle of a spin keeps its charge, and the game finishes the spin once", async () => {
  const { page } = main;
  await tap(page, await waitForScreen(page, "Machine2"));
  const button = await waitForScreen(page, "SpinButton");
  const before = await page.evaluate(() => window.goldrift.player());
  await tap(page, button);
  // Charged and on its way: the page is hidden there (the frames stop), and once the copies to
  // IndexedDB of the durable steps so far have ended, it goes.
  await waitFor(page, () => window.goldrift.player().pending !== null);
  await setHidden(page, true);
  await waitFor(page, () => !window.goldrift.store().busy);
  const cut = await page.evaluate(() => window.goldrift.player());
  assert.equal(cut.coins, before.coins - before.totalBet + cut.pending.won, "charged, and paid what the record says");
  await page.reload({ waitUntil: "load" });
  // The lobby finishes the spin the record tells of: paid in full, the record cleared.
  const back = await waitFor(page, () => { const p = window.goldrift && window.goldrift.player(); return p && p.pending === null && p; },
                             undefined, 30000);
  assert.ok(back.coins >= cut.coins, `the balance after the reload: ${back.coins}, below the ${cut.coins} it was cut at`);
  // Once: the machine has nothing left to finish.
  await tap(page, await waitForScreen(page, "Machine2"));
  await waitForScreen(page, "SpinButton");
  assert.equal(await page.evaluate(() => window.goldrift.balance()), back.coins);
  await tap(page, await waitForScreen(page, "LobbyButton"));
  await waitForScreen(page, "Machine2");
});

test("turned to 844x390 the machine's controls lie inside the screen, none overlapping", async () => {
  const { page } = main;
  await tap(page, await waitForScreen(page, "Machine2"));
  await waitForScreen(page, "SpinButton");
  const landscape = { width: 844, height: 390, ratio: 3 };
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitForScreen(page, "SpinButton");
  await checkLayout(page, landscape, "machine 844x390");
  const intervals = await frameIntervals(page, () => spinOnce(page));
  frameFigure("a spin at 844x390 (3x)", intervals);
  await page.screenshot({ path: join(shots, "machine-landscape.png") });
  // Back to portrait: laid out again as at first.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitForScreen(page, "SpinButton");
  await checkLayout(page, phone, "machine 390x844 after turning back");
});

test("the bonus wheel comes up over Fruit Fiesta and pays", async () => {
  const { page } = main;
  await tap(page, await waitForScreen(page, "LobbyButton"));
  await tap(page, await waitForScreen(page, "Machine1"));
  await waitForScreen(page, "SpinButton");
  const before = await page.evaluate(() => window.goldrift.balance());
  assert.equal(await page.evaluate(() => window.goldrift.hook("StartFortuneWheel")), "");
  // The wheel shows (its hub takes presses only until it starts by itself).
  await waitFor(page, () => window.goldrift.objects().some((o) => o.name === "WheelSpinButton" && o.visible));
  await page.screenshot({ path: join(shots, "wheel.png") });
  // The wheel spins by itself and pays the sector it stops on.
  await waitFor(page, (b) => window.goldrift.balance() > b, before, 60000);
  assert.equal(await page.evaluate(() => window.goldrift.hook("NoSuchHook")), "unknown hook 'NoSuchHook'");
  assert.deepEqual(main.log.errors, []);
});

test("holding SpinButton two seconds arms auto-play; a tap stops it", async () => {
  // A new player (no level-up window comes in the way of a few spins).
  const context = await browser.createBrowserContext();
  const { page, log } = await phonePage(context, phone);
  await openGame(page, server.url);
  await tap(page, await waitForScreen(page, "Machine2"));
  const button = await waitForScreen(page, "SpinButton");
  // The finger stays down until auto-play is armed, which takes two seconds of the game's
  // time (longer on a slow machine, whose long frames count short).
  await page.touchscreen.touchStart(button.x + button.w / 2, button.y + button.h / 2);
  const pressed = Date.now();
  await waitFor(page, () => window.goldrift.player().autoPlay, undefined, 30000);
  const held = Date.now() - pressed;
  await page.touchscreen.touchEnd();
  assert.ok(held >= 1900, `auto-play armed after a hold of ${held} ms`);
  // Spins follow one another with no more taps.
  await waitFor(page, () => window.goldrift.player().spins >= 3, undefined, 60000);
  await tap(page, await waitForObject(page, "SpinButton"));
  const stopped = await waitFor(page, () => { const p = window.goldrift.player(); return !p.autoPlay && !p.spinning && p; },
                                undefined, 60000);
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal((await page.evaluate(() => window.goldrift.player())).spins, stopped.spins,
               "a spin started after auto-play was stopped");
  assert.deepEqual(log.errors, []);
  await context.close();
});

for (const size of [{ width: 360, height: 800, ratio: 3, what: "a small phone" },
                    { width: 820, height: 1180, ratio: 2, what: "a tablet" }]) {
  test(`lobby and machine lay out on ${size.what} (${size.width}x${size.height})`, async () => {
    const context = await browser.createBrowserContext();
    const { page, log } = await phonePage(context, size);
    await openGame(page, server.url);
    await waitForScreen(page, "Machine2");
    await checkLayout(page, size, `lobby ${size.width}x${size.height}`);
    await tap(page, await waitForScreen(page, "Machine2"));
    await waitForScreen(page, "SpinButton");
    await checkLayout(page, size, `machine ${size.width}x${size.height}`);
    assert.deepEqual(log.errors, []);
    await context.close();
  });
}

test("after one visit the game starts with the network cut", async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await phonePage(context, phone);
  const local = await serve();
  await openGame(page, local.url);
  // The service worker has cached this version and controls the page.
  await waitFor(page, async () => {
    const r = await navigator.serviceWorker.ready;
    return !!(r.active && navigator.serviceWorker.controller);
  }, undefined, 30000);
  await local.close();
  // No request reaches the network: each one is failed, and counted.
  const session = await page.createCDPSession();
  const tried = [];
  session.on("Fetch.requestPaused", (e) => {
    tried.push(e.request.url);
    session.send("Fetch.failRequest", { requestId: e.requestId, errorReason: "InternetDisconnected" }).catch(() => {});
  });
  await session.send("Fetch.enable", { patterns: [{ urlPattern: "*" }] });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.goldrift, { timeout: 30000 });
  await page.evaluate(() => window.goldrift.firstFrame);
  await waitForObject(page, "Machine2");
  assert.deepEqual(tried, [], "requests that went to the network");
  assert.deepEqual(log.errors, []);
  await context.close();
});

test("a new version of the site replaces the offline copy of the old one", async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await phonePage(context, phone);
  const local = await serve();
  const cached = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await caches.keys()).filter((n) => n.startsWith("goldrift-"));
  });
  await openGame(page, local.url);
  await waitFor(page, () => !!navigator.serviceWorker.controller, undefined, 30000);
  const [first, ...others] = await cached();
  assert.deepEqual(others, []);
  // The next build: another version in the service worker (and a changed page with it).
  const version = first.slice("goldrift-".length);
  local.rewrite = (path, body) => {
    if (path === "/sw.js") return body.toString().replace(`"${version}"`, `"${version}-next"`);
    if (path === "/page.js") return body.toString() + "\n// the next build\n";
    return body;
  };
  await page.reload({ waitUntil: "load" });
  await waitFor(page, async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith("goldrift-"));
    return names.length === 1 && names[0].endsWith("-next");
  }, undefined, 30000);
  // The page the new cache serves is the new one.
  await page.reload({ waitUntil: "load" });
  const page_js = await page.evaluate(async () => (await (await fetch("page.js")).text()).includes("the next build"));
  assert.equal(page_js, true);
  await page.evaluate(() => window.goldrift.firstFrame);
  assert.deepEqual(log.errors, []);
  await local.close();
  await context.close();
});

test("a browser that refuses storage: the player is told once, and the coins last the visit", async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await phonePage(context, phone);
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  await openGame(page, server.url);
  assert.match(await page.$eval("#notice", (n) => n.textContent), /keeps nothing/);
  assert.equal((await page.evaluate(() => window.goldrift.store())).available, false);
  await tap(page, await waitForScreen(page, "Machine2"));
  const spin = await spinOnce(page);
  assert.notEqual(spin.after.coins, startingCoins);
  // Back in the lobby the coins are the spin's: kept in memory for the visit.
  await tap(page, await waitForScreen(page, "LobbyButton"));
  await waitForScreen(page, "Machine2");
  assert.equal(await page.evaluate(() => window.goldrift.balance()), spin.after.coins);
  assert.deepEqual(await page.evaluate(() => window.goldrift.notices()), ["storage"], "told once");
  assert.deepEqual(log.errors, []);
  await context.close();
});

test("a hidden page stops the game's frames and holds its sound; shown again, both go on", async () => {
  const context = await browser.createBrowserContext();
  const { page } = await phonePage(context, phone);
  await openGame(page, server.url);
  await waitForScreen(page, "Machine2");
  // A tap as a player's first (headless chromium lets the sound run without one; a phone's
  // browser holds it until then).
  await page.touchscreen.tap(195, 160);
  await waitFor(page, () => Module.SDL2.audioContext.state === "running");
  await setHidden(page, true);
  await waitFor(page, () => Module.SDL2.audioContext.state === "suspended");
  const frames = await page.evaluate(() => window.goldrift.frames());
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await page.evaluate(() => window.goldrift.frames()), frames, "frames stepped while hidden");
  await setHidden(page, false);
  await waitFor(page, (f) => window.goldrift.frames() > f + 5, frames);
  await waitFor(page, () => Module.SDL2.audioContext.state === "running");
  await context.close();
});
