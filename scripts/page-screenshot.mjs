#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// docs/page.png, docs/map.png and docs/big-digits.png: the page at 360 x 640 in headless
// Chromium after "to lat long" on a reference, its map zoomed in three steps on the
// result, and the result in big digits, from the web build (cmake --workflow --preset web).
//
// usage: node scripts/page-screenshot.mjs [BUILD_DIR] [OUTPUT_DIR]
//        (defaults build/web and docs)
import { join, resolve } from 'node:path';

const buildDir = resolve(process.argv[2] ?? 'build/web');
const outputDir = resolve(process.argv[3] ?? 'docs');
const { launchBrowser, openPage, servePage } = await import(join(buildDir,
                                                                 'tests/web/page_server.mjs'));
const server = await servePage(join(buildDir, 'page'));
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser, server.url, { deviceScaleFactor: 1 });
  await page.getByLabel('Grid reference').fill('NN 16600 71200');
  await page.getByRole('button', { name: 'to lat long' }).click();
  await page.locator('#result:not([hidden])').waitFor();
  await page.getByLabel('Grid reference').blur();
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: join(outputDir, 'page.png') });

  const map = page.getByRole('img', { name: /^Map: NN 16600 71200 marked/ });
  for (let step = 0; step < 3; ++step) {
    await page.getByRole('button', { name: 'Zoom in' }).click();
  }
  await page.getByRole('img', { name: /km across/ }).waitFor();
  await page.getByRole('button', { name: 'Zoom in' }).blur();
  await map.screenshot({ path: join(outputDir, 'map.png') });
  await page.getByRole('button', { name: 'Big digits' }).click();
  await page.getByRole('dialog', { name: 'Big digits' }).waitFor();
  await page.getByRole('button', { name: 'Close' }).blur();
  await page.screenshot({ path: join(outputDir, 'big-digits.png') });
  console.log(`wrote page.png, map.png and big-digits.png in ${outputDir}`);
} finally {
  await browser.close();
  await server.close();
}
