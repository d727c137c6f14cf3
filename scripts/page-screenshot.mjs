#!/usr/bin/env node
// docs/page.png: the page at 360 x 640 in headless Chromium, after "to lat long" on a
// reference, from the web build (cmake --workflow --preset web).
//
// usage: node scripts/page-screenshot.mjs [BUILD_DIR] [OUTPUT]
//        (defaults build/web and docs/page.png)
import { join, resolve } from 'node:path';

const buildDir = resolve(process.argv[2] ?? 'build/web');
const output = resolve(process.argv[3] ?? 'docs/page.png');
const { launchBrowser, openPage, servePage } = await import(join(buildDir,
                                                                 'tests/web/page_server.mjs'));
const server = await servePage(join(buildDir, 'page'));
const browser = await launchBrowser();
try {
  const { page } = await openPage(browser, server.url);
  await page.getByLabel('Grid reference').fill('NN 16600 71200');
  await page.getByRole('button', { name: 'to lat long' }).click();
  await page.locator('#result:not([hidden])').waitFor();
  await page.getByLabel('Grid reference').blur();
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  await server.close();
}
