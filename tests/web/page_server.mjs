// SPDX-License-Identifier: MIT
// What the page's tests and its budget script share: the page's folder served on
// 127.0.0.1, and Debian's Chromium started headless through playwright-core.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.dat': 'application/octet-stream',
};

// Serves dir on a free port of 127.0.0.1; requests lists every path asked for, transfers
// every path whose body was sent (not answered 304). Every file is sent with
// Cache-Control: no-cache and an ETag of its bytes, as static hosts send them, or as an
// ordinary host sends it (Python's http.server): with Last-Modified and no Cache-Control,
// which browsers may keep. Either answers a conditional request for an unchanged file
// with 304. With compress, every file but a PNG goes gzip-compressed to a browser that
// takes it, as common static hosts send them.
export async function servePage(dir, { ordinaryHost = false, compress = false } = {}) {
  const requests = [];
  const transfers = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(path);
    const file = normalize(join(dir, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(normalize(dir))) {
      response.writeHead(403).end();
      return;
    }
    try {
      let body = await readFile(file);
      const modified = (await stat(file)).mtime.toUTCString();
      const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 32)}"`;
      const caching = ordinaryHost ? { 'last-modified': modified }
                                   : { 'cache-control': 'no-cache', etag: tag };
      const unchanged = ordinaryHost
          ? request.headers['if-modified-since'] === modified
          : request.headers['if-none-match'] === tag;
      if (unchanged) {
        response.writeHead(304, caching).end();
        return;
      }
      transfers.push(path);
      const encoding = {};
      if (compress && extname(file) !== '.png' &&
          /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
        body = gzipSync(body, { level: 9 });
        encoding['content-encoding'] = 'gzip';
      }
      response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream',
                                ...caching, ...encoding });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const close = () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
  return { url, requests, transfers, close };
}

// The Chromium on PATH, or the one GRIDMERE_CHROMIUM names.
export function chromiumPath() {
  if (process.env.GRIDMERE_CHROMIUM) {
    return process.env.GRIDMERE_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found on PATH (set GRIDMERE_CHROMIUM)');
}

// Headless, and kept off the network but for the page: a closed machine refuses the
// browser's own background connections.
export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page in a new context and waits until its core is ready.
export async function openPage(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             ...contextOptions });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  return { context, page };
}
