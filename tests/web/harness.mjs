// What the browser tests share: a static server for the built site on 127.0.0.1, Debian's
// chromium started through puppeteer-core, and a page emulating a phone.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { existsSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const here = fileURLToPath(new URL(".", import.meta.url));
export const root = resolve(here, "../..");
export const site = resolve(process.env.GOLDRIFT_WEB_SITE || join(root, "build-web/site"));
export const shots = resolve(process.env.GOLDRIFT_WEB_SHOTS || join(root, "build-web/shots"));

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
  ".png": "image/png", ".json": "application/json",
};

// Serves `dir` on a free port of 127.0.0.1; `close()` stops it and cuts every open connection.
// `server.rewrite(path, body)`, when set, may change what a file sends (a new version).
export async function serve(dir = site) {
  const requests = [];
  const control = { rewrite: null };
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
    requests.push(path);
    if (!file.startsWith(dir)) return res.writeHead(403).end();
    try {
      let body = await readFile(file);
      if (control.rewrite) body = Buffer.from(control.rewrite(path, body));
      res.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream",
                           "content-length": body.length, "cache-control": "no-cache" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url, requests,
    set rewrite(f) { control.rewrite = f; },
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/web-deps installs Debian's); CHROMIUM=PATH names another");
}

export async function launch() {
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox"); // chromium refuses to start as root with its sandbox
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000, dumpio: !!process.env.GOLDRIFT_WEB_DUMPIO });
}

export const phoneAgent =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0 Mobile Safari/537.36";

// A page that emulates a phone (or a tablet) with touch: `width`×`height` CSS px at `ratio`.
export async function phonePage(context, { width = 390, height = 844, ratio = 3 } = {}) {
  const page = await context.newPage();
  await page.setUserAgent(phoneAgent);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  const log = { errors: [], warnings: [], all: [] };
  page.on("console", (m) => {
    const line = `${m.type()}: ${m.text()}`;
    log.all.push(line);
    if (m.type() === "error") log.errors.push(line);
    if (m.type() === "warn" || m.type() === "warning") log.warnings.push(line);
  });
  page.on("pageerror", (e) => log.errors.push(`pageerror: ${e.message}`));
  return { page, log };
}

// Opens the game and waits for its first frame; the time of that frame in ms from the request.
export async function openGame(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.goldrift, { timeout: 30000 });
  return page.evaluate(() => window.goldrift.firstFrame);
}

// Waits until an object of this name shows and takes presses; returns it (CSS px).
export async function waitForObject(page, name, timeout = 20000) {
  const handle = await page.waitForFunction((n) => {
    const o = window.goldrift.objects().find((x) => x.name === n && x.visible && x.interactable);
    return o || null;
  }, { timeout, polling: 100 }, name);
  return handle.jsonValue();
}

// Waits until `name` takes presses and keeps the same place over several of the game's
// frames (a screen just opened, or laid out again, has settled); returns it (CSS px).
export async function waitForScreen(page, name, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const o = await waitForObject(page, name, Math.max(1000, end - Date.now()));
    const frames = await page.evaluate(() => window.goldrift.frames());
    await waitFor(page, (f) => window.goldrift.frames() > f + 6, frames);
    const again = await page.evaluate((n) => window.goldrift.objects().find((x) => x.name === n), name);
    const same = again && again.visible && again.interactable &&
                 ["x", "y", "w", "h"].every((k) => Math.abs(again[k] - o[k]) < 1);
    if (same) return again;
    if (Date.now() > end) throw new Error(`${name} did not settle in ${timeout} ms`);
  }
}

// Makes the page hidden (another tab, the phone locked) or shown again, as the browser tells it.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

export async function tap(page, o) {
  await page.touchscreen.tap(o.x + o.w / 2, o.y + o.h / 2);
}

export async function waitFor(page, fn, arg, timeout = 20000) {
  return (await page.waitForFunction(fn, { timeout, polling: 50 }, arg)).jsonValue();
}

export { existsSync, stat };
