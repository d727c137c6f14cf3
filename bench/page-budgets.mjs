#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's budgets, measured on the web build (cmake --workflow --preset web):
//   size        the files the page starts with (the service worker's first list), gzip -9
//               compressed: <= 200 KB; shown beside it, not budgeted, all the page's files
//               less the OSTN15 and OSGM15 data, which come only when asked for
//   map         what the map adds to them (its code and its coastline): <= 60 KB
//   start       navigation to the first conversion's result on screen, in headless
//               Chromium, first visit (no cache, no service worker), the files sent
//               gzip-compressed as common static hosts send them: median of 10 <= 500 ms
//   slow start  the same on a slow phone: 4x CPU slowdown and a 150 ms, 1.6 Mbps network,
//               median of 5 <= 1.5 s
//   next frame  each interaction's next frame at 4x CPU slowdown, from the input event to
//               the frame painted after it is handled (Event Timing), median of 3 walks
//               through the page: <= 50 ms
//   lighthouse  Lighthouse's mobile run (its own slow phone) of a first visit: 100 in each
//               of performance, accessibility, best practices and SEO; its tool is in
//               bench/package.json (npm ci --prefix bench)
//   conversion  one line through the form's whole-text commands (what the module and
//               gridmere-cli convert a line with) in WebAssembly against the same native
//               (bench/line_timing, both builds, the same lines): <= 2x; shown beside it,
//               not budgeted: what the page's whole call costs (text into the module, the
//               reference and all three notations out as an object) against a line of the
//               native gridmere-cli, process and pipes included
//
// usage: node bench/page-budgets.mjs [--sizes] [BUILD_DIR]   (default build/web)
// --sizes: the two size budgets alone, which the web workflow's tests check; the others
// are timings, measured here and never in a test.
// Exits 1 when a budget is exceeded.
import { execFile, execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { performance } from 'node:perf_hooks';

const options = process.argv.slice(2);
const sizesOnly = options.includes('--sizes');
const buildDir = resolve(options.find((option) => !option.startsWith('--')) ?? 'build/web');
const pageDir = join(buildDir, 'page');
const cli = join(buildDir, 'native/src/cli/gridmere-cli');
const moduleTiming = join(buildDir, 'bench/line_timing.js');
const nativeTiming = join(buildDir, 'native/bench/line_timing');
const { chromiumPath, launchBrowser, openPage, servePage } = await import(join(buildDir,
                                                                 'tests/web/page_server.mjs'));

const kSizeBudget = 200 * 1024;
const kMapFiles = ['map.js', 'coastline.js'];
const kMapBudget = 60 * 1024;
const kStartBudgetMs = 500;
const kConversionRatio = 2;
const kStartRuns = 10;
const kSlowStartBudgetMs = 1500;
const kSlowStartRuns = 5;
const kFrameBudgetMs = 50;
const kFrameRuns = 3;
const kLines = 20000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Positions spread over Great Britain, as decimal degrees with letters, and the
// references the native tool gives for them: the same lines for both sides.
function sampleLines() {
  let seed = 20261222;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const positions = [];
  for (let i = 0; i < kLines; ++i) {
    const latitude = 50.1 + next() * 8.4;
    const longitude = -5.5 + next() * 7.2;
    positions.push(`${latitude.toFixed(7)}N ${Math.abs(longitude).toFixed(7)}${longitude < 0 ? 'W' : 'E'}`);
  }
  // Points at sea off the grid's land or on other countries' land are refused (the tool
  // then exits 1): the lines kept are those both ways convert.
  const run = spawnSync(cli, ['to-grid'], { input: `${positions.join('\n')}\n`, encoding: 'utf8',
                                            maxBuffer: 1 << 26 });
  const refs = run.stdout.trim().split('\n');
  const kept = positions.map((position, i) => [position, refs[i]])
                   .filter(([, ref]) => ref !== undefined && !ref.startsWith('error'));
  return { toGrid: kept.map(([position]) => position), toLatLong: kept.map(([, ref]) => ref) };
}

// Seconds per line of the native tool: N lines less one line, so that the start of
// the process and the reading and writing it shares with every run drop out.
function nativeSecondsPerLine(direction, lines) {
  // Ten figures truncated, as the page's call writes them.
  const args = direction === 'to-grid' ? ['--digits', '10', direction] : [direction];
  const run = (input) => {
    const start = performance.now();
    execFileSync(cli, args, { input, maxBuffer: 1 << 27 });
    return performance.now() - start;
  };
  const all = `${lines.join('\n')}\n`;
  const one = `${lines[0]}\n`;
  const times = [];
  for (let i = 0; i < 5; ++i) {
    times.push((run(all) - run(one)) / (lines.length - 1));
  }
  return median(times) / 1000;
}

// {"to-grid": ns, "to-latlong": ns} from a line_timing run.
function lineTiming(command, args) {
  const timing = {};
  for (const line of execFileSync(command, args, { encoding: 'utf8' }).trim().split('\n')) {
    const [direction, ns] = line.split(' ');
    timing[direction] = Number(ns);
  }
  return timing;
}

// The files the page starts with, as its service worker lists them first, and the
// worker itself, which the page registers as it starts.
function startFiles() {
  const list = /const PAGE_FILES = \[([^\]]*)\]/.exec(readFileSync(join(pageDir, 'sw.js'), 'utf8'))[1];
  return [...[...list.matchAll(/'([^']+)'/g)].map(([, name]) => name).filter((name) => name !== './'),
          'sw.js'];
}

function pageSize() {
  let total = 0;
  let map = 0;
  let start = 0;
  const starting = startFiles();
  const files = [];
  for (const name of readdirSync(pageDir)) {
    // The grids' data come only when asked for: OSTN15's when it is chosen, OSGM15's
    // with a fix's height.
    if (/ostn15|osgm15/i.test(name)) {
      continue;
    }
    const compressed = gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
    files.push(`${name} ${compressed}`);
    total += compressed;
    map += kMapFiles.includes(name) ? compressed : 0;
    start += starting.includes(name) ? compressed : 0;
  }
  return { total, map, start, starting, files };
}

const failures = [];
const size = pageSize();
console.log(`size: ${(size.start / 1024).toFixed(1)} KB gzip -9 (budget 200 KB): ` +
            `${size.starting.join(', ')}`);
if (size.start > kSizeBudget) {
  failures.push('size');
}
console.log(`all files: ${(size.total / 1024).toFixed(1)} KB gzip -9 (not budgeted): ` +
            `${size.files.join(', ')}`);
console.log(`map: ${(size.map / 1024).toFixed(1)} KB gzip -9 of it (budget 60 KB): ${kMapFiles.join(', ')}`);
if (size.map > kMapBudget) {
  failures.push('map');
}
if (sizesOnly) {
  console.log(failures.length > 0 ? `over budget: ${failures.join(', ')}` : 'size budgets met');
  process.exit(failures.length > 0 ? 1 : 0);
}

// Sent compressed, as common static hosts send it.
const server = await servePage(pageDir, { compress: true });
const browser = await launchBrowser();

// Milliseconds from navigation to the first conversion's result on screen, in a fresh
// context, on the page's own clock (a mutation observer stamps the moment the result is
// shown); slow: on a slow phone's CPU and network. The person types as soon as the
// converter is ready, not at the load event, which the map (fetched after the converter)
// holds back. The service worker is kept out: a first visit's page gets no help from it,
// and its own fetches would escape the slow network, which is set for the page alone.
async function firstConversion(slow) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    new MutationObserver(() => {
      if (window.resultShown === undefined && document.getElementById('result')?.hidden === false) {
        window.resultShown = performance.now();
      }
    }).observe(document, { attributes: true, subtree: true });
  });
  if (slow) {
    await slowPhone(context, page);
  }
  await page.goto(server.url, { waitUntil: 'commit' });
  await page.waitForSelector('html[data-ready="true"]');
  await page.getByLabel('Grid reference').fill('TG 51409 13177');
  await page.getByRole('button', { name: 'to lat long' }).click();
  await page.locator('#result:not([hidden])').waitFor();
  const elapsed = await page.evaluate(() => window.resultShown);
  await context.close();
  return elapsed;
}

// A slow phone: its CPU 4x slower, its network 150 ms and 1.6 Mbps.
async function slowPhone(context, page, network = true) {
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (network) {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
  }
}

// Each interaction's next frame at 4x CPU: the Event Timing API's duration, from the
// input event to the frame painted after it is handled, the worst of each interaction's
// events, for a walk through the page as a person uses it (typing, converting, choosing,
// the map, the target, following a position, big digits).
async function interactionFrames() {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, hasTouch: false, permissions: ['geolocation'],
    geolocation: { latitude: 52.658, longitude: 1.716, accuracy: 4 },
  });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.frames = {};
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.interactionId > 0) {
          window.frames[entry.interactionId] = Math.max(window.frames[entry.interactionId] ?? 0,
                                                        entry.duration);
        }
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  });
  await page.goto(server.url);
  await page.waitForSelector('html[data-ready="true"]');
  await slowPhone(context, page, false);
  const settle = () => page.waitForTimeout(400);
  const walk = [
    ['typing a reference', () => page.getByLabel('Grid reference').pressSequentially('TG 51409 13177')],
    ['to lat long', () => page.getByRole('button', { name: 'to lat long' }).click()],
    ['a notation', () => page.getByLabel('dd:mm.mm').check()],
    ['figures', () => page.getByLabel('6 figures').check()],
    ['to grid ref', () => page.getByRole('button', { name: 'to grid ref' }).click()],
    ['a target', async () => {
      await page.getByLabel('Target').fill('NN 16600 71200');
      await page.getByLabel('Target').press('Enter');
    }],
    ['zoom in', () => page.getByRole('button', { name: 'Zoom in' }).click()],
    ['a map tap', () => page.locator('#map').click()],
    ['big digits', async () => {
      await page.getByRole('button', { name: 'Big digits' }).click();
      await settle();
      await page.getByRole('button', { name: 'Close' }).click();
    }],
    ['use my position', () => page.getByRole('button', { name: 'Use my position' }).click()],
    ['stop', () => page.getByRole('button', { name: 'Stop' }).click()],
  ];
  const worst = [];
  for (const [name, action] of walk) {
    await page.evaluate(() => { window.frames = {}; });
    await action();
    await settle();
    const frames = Object.values(await page.evaluate(() => window.frames));
    worst.push([name, Math.max(0, ...frames)]);
  }
  await context.close();
  return worst;
}

// Lighthouse's scores (0 to 100) by category, for a first visit to the page, with the
// audits that fell short; null when the tool is not installed.
async function lighthouseScores() {
  const tool = join(import.meta.dirname, 'node_modules/.bin/lighthouse');
  if (!existsSync(tool)) {
    return null;
  }
  const work = mkdtempSync(join(tmpdir(), 'gridmere-lighthouse-'));
  try {
    const report = join(work, 'report.json');
    // Chromium runs as root only unsandboxed (a CI container), as Playwright runs it.
    const flags = `--headless=new --disable-gpu${process.getuid?.() === 0 ? ' --no-sandbox' : ''}`;
    // Asynchronous: the page's server runs in this process.
    await promisify(execFile)(tool, [server.url, '--output=json', `--output-path=${report}`, '--quiet',
                                     `--chrome-flags=${flags}`],
                              { env: { ...process.env, CHROME_PATH: chromiumPath() } });
    const { categories, audits } = JSON.parse(readFileSync(report, 'utf8'));
    const short = Object.values(audits)
        .filter(({ score, scoreDisplayMode }) => score !== null && score < 1 &&
                                                 ['binary', 'numeric', 'metricSavings'].includes(scoreDisplayMode))
        .map(({ id, displayValue }) => `${id}${displayValue ? ` (${displayValue})` : ''}`);
    return { scores: Object.values(categories).map(({ title, score }) => [title, Math.round(score * 100)]),
             short };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

try {
  for (const [name, runs, budget, slow] of [['start', kStartRuns, kStartBudgetMs, false],
                                            ['slow start', kSlowStartRuns, kSlowStartBudgetMs, true]]) {
    const starts = [];
    for (let i = 0; i < runs; ++i) {
      starts.push(await firstConversion(slow));
    }
    const start = median(starts);
    console.log(`${name}: median ${start.toFixed(0)} ms of ${runs} (budget ${budget} ms): ` +
                starts.map((t) => t.toFixed(0)).join(' '));
    if (start > budget) {
      failures.push(name);
    }
  }

  // Event Timing reports only durations of 16 ms and more, in steps of 8 ms: 0 is "under 16".
  // The median of three walks, each in a fresh page, for each interaction.
  const walks = [];
  for (let i = 0; i < kFrameRuns; ++i) {
    walks.push(await interactionFrames());
  }
  const frames = walks[0].map(([name], at) => [name, median(walks.map((walk) => walk[at][1]))]);
  const slowest = Math.max(...frames.map(([, ms]) => ms));
  console.log(`next frame: at most ${slowest} ms, median of ${kFrameRuns} (budget ${kFrameBudgetMs} ms): ` +
              frames.map(([name, ms]) => `${name} ${ms}`).join(', '));
  if (slowest > kFrameBudgetMs) {
    failures.push('next frame');
  }

  const lighthouse = await lighthouseScores();
  if (lighthouse === null) {
    console.log('lighthouse: not installed (npm ci --prefix bench)');
    failures.push('lighthouse');
  } else {
    console.log(`lighthouse: ${lighthouse.scores.map(([title, score]) => `${title} ${score}`).join(', ')} ` +
                `(budget 100 each)${lighthouse.short.length ? `; short: ${lighthouse.short.join(', ')}` : ''}`);
    if (lighthouse.scores.some(([, score]) => score < 100)) {
      failures.push('lighthouse');
    }
  }

  const lines = sampleLines();
  const { context, page } = await openPage(browser, server.url);
  for (const [direction, name] of [['to-grid', 'toGrid'], ['to-latlong', 'toLatLong']]) {
    const moduleSeconds = await page.evaluate(async ({ name, lines }) => {
      const { toGridText, toLatLongText } = await import('./page.js');
      // A position line is the latitude and the longitude, a space between.
      const calls = lines.map((line) => (name === 'toGrid'
        ? () => toGridText(0, ...line.split(' '), 10) : () => toLatLongText(0, line)));
      const times = [];
      for (let round = 0; round < 5; ++round) {
        const start = performance.now();
        for (const call of calls) {
          call();
        }
        times.push((performance.now() - start) / lines.length);
      }
      times.sort((a, b) => a - b);
      return times[2] / 1000;
    }, { name, lines: lines[name] });
    const nativeSeconds = nativeSecondsPerLine(direction, lines[name]);
    console.log(`page call ${direction}: ${(moduleSeconds * 1e6).toFixed(2)} us against ` +
                `${(nativeSeconds * 1e6).toFixed(2)} us a line of gridmere-cli ` +
                `(${(moduleSeconds / nativeSeconds).toFixed(2)}x, not budgeted)`);
  }
  // Node runs emscripten's output for itself only without its own fetch (Node 20).
  const inModule = lineTiming(process.execPath, ['--no-experimental-fetch', moduleTiming]);
  const native = lineTiming(nativeTiming, []);
  for (const direction of ['to-grid', 'to-latlong']) {
    const ratio = inModule[direction] / native[direction];
    console.log(`conversion ${direction}: module ${inModule[direction].toFixed(0)} ns, native ` +
                `${native[direction].toFixed(0)} ns a line: ${ratio.toFixed(2)}x ` +
                `(budget ${kConversionRatio}x)`);
    if (ratio > kConversionRatio) {
      failures.push(`conversion ${direction}`);
    }
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
if (failures.length > 0) {
  console.log(`over budget: ${failures.join(', ')}`);
  process.exit(1);
}
console.log('all budgets met');
