// SPDX-License-Identifier: MIT
// The page in a real headless Chromium, found by role and label as a person finds it,
// against the native gridmere-cli on the same inputs.
import { createHash } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cp, mkdtemp, readdir, readFile, rm, utimes, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openPage, servePage } from './page_server.mjs';

const pageDir = process.env.GRIDMERE_PAGE_DIR;
const cli = process.env.GRIDMERE_CLI;
// The page converts on the grid of the place, as gridmere-cli's --grid auto.
const kByPlace = ['--grid', 'auto'];

// gridmere-cli's output for lines on standard input, one line each.
// A line that failed is "error: MESSAGE", as in any batch.
function runCliBatch(args, lines) {
  const run = spawnSync(cli, [...kByPlace, ...args], { input: `${lines.join('\n')}\n`,
                                                       encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.ok(run.status === 0 || run.status === 1, run.stderr);
  return run.stdout.trim().split('\n');
}

// gridmere-cli's answer to one line: its output line, or its message without
// "error: ".
function runCli(args) {
  try {
    return { text: execFileSync(cli, [...kByPlace, ...args], { encoding: 'utf8', stdio: 'pipe' })
        .trim() };
  } catch (failure) {
    return { error: failure.stderr.trim().replace(/^error: /, '') };
  }
}

// Equal texts, or texts whose one differing number differs by one unit in its last
// digit: the WebAssembly build's libm rounds some last bits differently from the
// native one, which shows only where a value lies next to a printed digit's edge.
let lastDigitDifferences = 0;
function expectSameText(actual, expected, what) {
  if (actual === expected) {
    return;
  }
  const numbers = (text) => text.match(/[0-9.]+/g) ?? [];
  const shape = (text) => text.replace(/[0-9.]+/g, '#');
  const a = numbers(actual);
  const b = numbers(expected);
  const differing = a.map((n, i) => [n, b[i]]).filter(([x, y]) => x !== y);
  const oneUnit = differing.length === 1 && differing[0][0].length === differing[0][1].length &&
                  differing[0][0].indexOf('.') === differing[0][1].indexOf('.') &&
                  [1n, -1n].includes(BigInt(differing[0][0].replace('.', '')) -
                                     BigInt(differing[0][1].replace('.', '')));
  assert.ok(shape(actual) === shape(expected) && a.length === b.length && oneUnit,
            `${what}: page "${actual}", gridmere-cli "${expected}"`);
  lastDigitDifferences += 1;
}

// Positions in every notation the command line reads, and every message of "to grid ref".
const kToGridRef = [
  ['52:39:27.2531N', '1:43:4.5177E'],
  ['52:39.45422N', '001:43.07529E'],
  ['52.6575703N', '1.7171E'],
  ['52.6575703n', '1.7171e'],
  ['51.5007', '-0.1246'],
  ['51:30:02.52N', '000:07:28.56W'],
  ['55.9533N', '3.1883W'],
  ['50.0657N', '5.7132W'],
  ['60.1529N', '1.1493W'],
  ['49.5N', '7W'],
  ['61.3N', '1.0W'],
  ['52.5Q', '1E'],
  ['52.6', '1.7X'],
  ['95N', '1E'],
  ['52N', '190E'],
  ['0N', '0E'],
];

// References in every form the command line reads, and every message of "to lat long".
const kToLatLong = [
  'TG 51409 13177',
  'TG5140913177',
  'tg 514 131',
  'SV 00000 00000',
  'HP 40000 12000',
  'HP 40000 60000',
  'TQ 30270 79641',
  'NN 16600 71200',
  'SU 1 2',
  '',
  'T',
  'TI 123 456',
  'TG 51409 1317X',
];

const kNotations = { dms: 'dd:mm:ss.ss', dm: 'dd:mm.mm', dec: 'dd.dd' };

// The page's transformations and gridmere-cli's option for each.
const kTransformations = [['Helmert', 'helmert'], ['OSTN15', 'ostn15']];
const kFigures = [6, 8, 10];

let server;
let browser;

before(async () => {
  assert.ok(pageDir && cli, 'GRIDMERE_PAGE_DIR and GRIDMERE_CLI name the page and the tool');
  server = await servePage(pageDir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  console.log(`# last-digit differences from gridmere-cli: ${lastDigitDifferences}`);
});

// The result panel's texts, or the message when there is none, once the command
// clicked has finished.
async function outcome(page) {
  await page.locator('main:not([aria-busy])').waitFor();
  const alert = (await page.getByRole('alert').textContent()).trim();
  if (alert !== '') {
    assert.ok(await page.locator('#result').isHidden(), `no result beside "${alert}"`);
    return { error: alert };
  }
  // As a person reads it: without the invisible marks of where a line may break.
  const read = async (id) => (await page.locator(id).textContent()).replace(/[\u200b\u2060]/g, '');
  return { ref: await read('#result-ref'), dms: await read('#result-dms'),
           dm: await read('#result-dm'), dec: await read('#result-dec') };
}

describe('conversions', () => {
  test('to grid ref gives gridmere-cli\'s reference or message, for both transformations and all figures', async () => {
    const { context, page } = await openPage(browser, server.url);
    const messages = new Set();
    for (const [transformation, transform] of kTransformations) {
      await page.getByRole('radio', { name: transformation }).check();
      for (const figures of kFigures) {
        await page.getByRole('radio', { name: `${figures} figures` }).check();
        for (const [latitude, longitude] of kToGridRef) {
          const what = `${latitude} ${longitude} ${transformation} ${figures} figures`;
          await page.getByLabel('Latitude').fill(latitude);
          await page.getByLabel('Longitude').fill(longitude);
          await page.getByRole('button', { name: 'to grid ref' }).click();
          const got = await outcome(page);
          const expected = runCli(['--transform', transform, '--digits', String(figures),
                                   'to-grid', `${latitude} ${longitude}`]);
          if (expected.error !== undefined) {
            assert.equal(got.error, expected.error, what);
            messages.add(expected.error);
          } else {
            assert.equal(got.error, undefined, what);
            expectSameText(got.ref, expected.text, what);
            assert.equal(await page.getByLabel('Grid reference').inputValue(), got.ref);
          }
        }
      }
    }
    assert.deepEqual([...messages].sort(), [
      'Invalid latitude entered: degrees must be 90 or less',
      'Invalid longitude entered: degrees must be 180 or less',
      "Latitude direction must be 'N' or 'S'", "Longitude direction must be 'W' or 'E'",
      'Position outside OS grid range', 'Position outside OSTN15 area',
    ]);
    await context.close();
  });

  test('to lat long gives gridmere-cli\'s position in all three notations, for both transformations', async () => {
    const { context, page } = await openPage(browser, server.url);
    const messages = new Set();
    for (const [transformation, transform] of kTransformations) {
      await page.getByRole('radio', { name: transformation }).check();
      for (const ref of kToLatLong) {
        await page.getByLabel('Grid reference').fill(ref);
        await page.getByRole('button', { name: 'to lat long' }).click();
        const got = await outcome(page);
        for (const format of Object.keys(kNotations)) {
          const what = `${ref} --transform ${transform} --format ${format}`;
          // An empty field is the page's own case: it asks for a reference.
          const expected = ref === '' ? { error: 'Enter a grid reference' }
                                      : runCli(['--transform', transform, '--format', format,
                                                'to-latlong', ref]);
          if (expected.error !== undefined) {
            assert.equal(got.error, expected.error, what);
            messages.add(expected.error);
          } else {
            assert.equal(got.error, undefined, what);
            expectSameText(got[format], expected.text, what);
          }
        }
        if (got.error === undefined) {
          // The fields show the chosen notation, dd:mm:ss.ss unless chosen otherwise.
          const [latitude, longitude] = got.dms.split(' ');
          assert.equal(await page.getByLabel('Latitude').inputValue(), latitude);
          assert.equal(await page.getByLabel('Longitude').inputValue(), longitude);
        }
      }
    }
    assert.deepEqual([...messages].sort(), [
      'Bad Irish Grid reference: the position lies outside the Irish Grid\'s range',
      'Bad OS grid reference: the easting and northing must be digits',
      'Enter a grid reference', 'Invalid OS grid letters', 'Position outside OSTN15 area',
    ]);
    await context.close();
  });

  test('a reference read shows at the length it was typed', async () => {
    const { context, page } = await openPage(browser, server.url);
    for (const [ref, shown] of [['tg 514 131', 'TG 514 131'], ['651409.9 313177.3', 'TG 51409 13177'],
                                ['su', 'SU'], ['SU 1 2', 'SU 1 2']]) {
      await page.getByLabel('Grid reference').fill(ref);
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).ref, shown, ref);
    }
    await context.close();
  });

  test('a spread of positions over the grid gives gridmere-cli\'s texts, both transformations', async () => {
    // Positions in decimal degrees with letters, a fixed sequence across Great Britain.
    let seed = 7;
    const next = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    const positions = [];
    for (let i = 0; i < 20000; ++i) {
      const latitude = 50.1 + next() * 8.4;
      const longitude = -5.5 + next() * 7.2;
      positions.push(`${latitude.toFixed(8)}N ${Math.abs(longitude).toFixed(8)}` +
                     `${longitude < 0 ? 'W' : 'E'}`);
    }
    const { context, page } = await openPage(browser, server.url);
    // One conversion through the page with OSTN15 chosen loads its data.
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal((await outcome(page)).error, undefined);
    for (const [code, [, transform]] of kTransformations.entries()) {
      const answers = runCliBatch(['--transform', transform, '--digits', '10', 'to-grid'],
                                  positions);
      const refused = answers.filter((answer) => answer.startsWith('error: '));
      assert.ok(refused.every((answer) => answer === 'error: Position outside OS grid range: in France'),
                refused.join('\n'));
      const kept = positions.filter((_, i) => !answers[i].startsWith('error: '));
      const refs = answers.filter((answer) => !answer.startsWith('error: '));
      const got = await page.evaluate(({ code, kept, refs }) => import('./page.js').then(
          ({ toGridText, toLatLongText }) => ({
            refs: kept.map((line) => toGridText(code, ...line.split(' '), 10).gridRef),
            positions: refs.map((ref) => toLatLongText(code, ref)) })),
                                      { code, kept, refs });
      got.refs.forEach((ref, i) => expectSameText(ref, refs[i], `${kept[i]} ${transform}`));
      for (const format of Object.keys(kNotations)) {
        const expected = runCliBatch(['--transform', transform, '--format', format, 'to-latlong'],
                                     refs);
        got.positions.forEach((position, i) => expectSameText(
            position[format], expected[i], `${refs[i]} --transform ${transform} --format ${format}`));
      }
    }
    await context.close();
  });

  test('the one-answer table gives gridmere-cli\'s answers with the defaults of every face', async () => {
    // Each question of tests/one_answer_table.txt: a position (its two words, each box
    // one angle) to the rounded reference, a reference to the position of its point.
    const table = (await readFile(new URL('./one_answer_table.txt', import.meta.url), 'utf8'))
        .split('\n').filter((line) => line !== '' && !line.startsWith('#'))
        .map((line) => line.split('\t'));
    const { context, page } = await openPage(browser, server.url);
    const got = await page.evaluate((questions) => import('./page.js').then(
        ({ toGridText, toLatLongText }) => questions.map(([direction, text]) => (
          direction === 'to-grid' ? toGridText(0, ...text.split(' '), 0)
                                  : toLatLongText(0, text)))), table);
    table.forEach(([direction, text], i) => {
      const expected = runCli([direction, text]);
      const answer = got[i];
      if (expected.error !== undefined) {
        assert.equal(answer.error, expected.error, text);
      } else if (direction === 'to-grid') {
        expectSameText(answer.gridRef, expected.text, text);
      } else {
        // The numbers themselves, up to the last bits that the WebAssembly libm rounds.
        const want = JSON.parse(execFileSync(cli, [...kByPlace, '--json', direction, text],
                                             { encoding: 'utf8' }));
        const [lat, lon] = answer.geo.split(',').map(Number);
        assert.ok(Math.abs(lat - want.latitude) < 1e-12 && Math.abs(lon - want.longitude) < 1e-12,
                  `${text}: page ${answer.geo}, gridmere-cli ${want.latitude},${want.longitude}`);
      }
    });
    await context.close();
  });

  test('the latitude and longitude boxes are read each as one angle of its own', async () => {
    const { context, page } = await openPage(browser, server.url);
    for (const [latitude, longitude, message] of [
      ['', '51.5 -0.1', 'Latitude missing'],
      ['51.5', '', 'Longitude missing'],
      ['1.5W', '52.5N', "Latitude direction must be 'N' or 'S'"],
      ['51.5 -0.1', '1E', 'Invalid latitude entered: the text holds more than one angle'],
    ]) {
      await page.getByLabel('Latitude').fill(latitude);
      await page.getByLabel('Longitude').fill(longitude);
      await page.getByRole('button', { name: 'to grid ref' }).click();
      assert.equal((await outcome(page)).error, message, `${latitude} | ${longitude}`);
    }
    await context.close();
  });

  test('a reference comes back unchanged through its position, at its own figures', async () => {
    const { context, page } = await openPage(browser, server.url);
    for (const [transformation] of kTransformations) {
      await page.getByRole('radio', { name: transformation }).check();
      for (const [ref, figures] of [['NN 16600 71200', 'by accuracy'], ['TQ 300 800', '6 figures'],
                                    ['SO 379 985', '6 figures'], ['TG 5140 1317', '8 figures']]) {
        await page.getByRole('radio', { name: figures }).check();
        await page.getByLabel('Grid reference').fill(ref);
        await page.getByRole('button', { name: 'to lat long' }).click();
        assert.equal((await outcome(page)).error, undefined, ref);
        await page.getByRole('button', { name: 'to grid ref' }).click();
        assert.equal((await outcome(page)).ref, ref, `${ref} ${transformation} ${figures}`);
      }
    }
    await context.close();
  });

  test('Enter in a field runs the command of its row', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByLabel('Grid reference').press('Enter');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '52:39:28.716N');
    await page.getByLabel('Latitude').fill('51.5007N');
    await page.getByLabel('Longitude').fill('0.1246W');
    await page.getByLabel('Latitude').press('Enter');
    assert.equal(await page.getByLabel('Grid reference').inputValue(),
                 runCli(['to-grid', '51.5007N 0.1246W']).text);
    // A phone's keyboard says so on its Enter key.
    for (const label of ['Grid reference', 'Latitude', 'Longitude']) {
      assert.equal(await page.getByLabel(label).getAttribute('enterkeyhint'), 'go', label);
    }
    await context.close();
  });
});

describe('the British Isles', () => {
  test('a place in Ireland gets the Irish Grid, named, and a one-letter reference reads as Irish', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Latitude').fill('53.3498');
    await page.getByLabel('Longitude').fill('-6.2603');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    const dublin = JSON.parse(execFileSync(cli, ['--grid', 'irish', '--json', 'to-grid',
                                                 '53.3498 -6.2603'], { encoding: 'utf8' }));
    assert.equal((await outcome(page)).ref, dublin.gridRef);
    assert.equal(await page.locator('#result-grid').textContent(), dublin.gridName);
    assert.equal(await page.locator('#result-made').textContent(),
                 `${dublin.gridName}, 10 figures, rounded to the metre`);
    await page.getByLabel('Grid reference').fill('o 159 346');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal((await outcome(page)).dms,
                 execFileSync(cli, ['--grid', 'irish', 'to-latlong', 'o 159 346'],
                              { encoding: 'utf8' }).trim());
    assert.equal(await page.locator('#result-ref').textContent(), 'O 159 346');
    // France has no grid here: the program's refusal, with the country.
    await page.getByLabel('Latitude').fill('50.9513');
    await page.getByLabel('Longitude').fill('1.8587');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    assert.equal((await outcome(page)).error, 'Position outside OS grid range: in France');
    await context.close();
  });
});

describe('choices', () => {
  test('the notation, figures and transformation are remembered on the device', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByRole('radio', { name: 'dd.dd' }).check();
    await page.getByRole('radio', { name: '8 figures' }).check();
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.ok(await page.getByRole('radio', { name: 'dd.dd' }).isChecked());
    assert.ok(await page.getByRole('radio', { name: '8 figures' }).isChecked());
    assert.ok(await page.getByRole('radio', { name: 'OSTN15' }).isChecked());
    await page.getByRole('radio', { name: 'Helmert' }).check();
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal(await page.getByLabel('Latitude').inputValue(), '52.6579766021N');
    // A change of notation rewrites the position shown.
    await page.getByRole('radio', { name: 'dd:mm.mm' }).check();
    assert.equal(await page.getByLabel('Longitude').inputValue(), '001:42.9623051E');
    await context.close();
  });
});

describe('no stale answers', () => {
  test('a new choice of figures or transformation converts again, and the result says what made it', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Latitude').fill('51.5007');
    await page.getByLabel('Longitude').fill('-0.1246');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    assert.equal((await outcome(page)).ref, 'TQ 30270 79641');
    assert.equal(await page.locator('#result-made').textContent(),
                 'Helmert, 10 figures, rounded to the metre');
    await page.getByRole('radio', { name: '6 figures' }).check();
    await page.locator('#result-ref', { hasText: 'TQ 302 796' }).waitFor();
    assert.equal(await page.locator('#result-made').textContent(), 'Helmert, 6 figures');
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.locator('#result-made', { hasText: 'OSTN15, 6 figures' }).waitFor();
    assert.equal((await outcome(page)).ref,
                 runCli(['--transform', 'ostn15', '--digits', '6', 'to-grid', '51.5007 -0.1246']).text);
    await page.getByLabel('Grid reference').fill('SO 379 985');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal(await page.locator('#result-made').textContent(), 'OSTN15, 6 figures');
    await page.getByRole('radio', { name: 'Helmert' }).check();
    await page.locator('#result-made', { hasText: 'Helmert, 6 figures' }).waitFor();
    assert.equal((await outcome(page)).dms, runCli(['to-latlong', 'SO 379 985']).text);
    await context.close();
  });

  test('a notation change keeps the result, and a new transformation then converts the same position again', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Latitude').fill('51.5007');
    await page.getByLabel('Longitude').fill('-0.1246');
    await page.getByLabel('Longitude').press('Enter');
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    await page.getByRole('radio', { name: 'dd:mm.mm' }).check();
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    const ostn15 = runCli(['--transform', 'ostn15', 'to-grid', '51.5007 -0.1246']).text;
    await page.locator('#result-ref', { hasText: ostn15 }).waitFor();
    assert.equal(await page.getByLabel('Grid reference').inputValue(), ostn15);
    assert.ok(await page.locator('#result').isVisible());
    await page.getByRole('radio', { name: 'Helmert' }).check();
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    await context.close();
  });

  test('a refusal empties the other side, and its message stands by the field at fault', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Latitude').fill('52.6579766021N');
    await page.getByLabel('Longitude').fill('1.7160384187E');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    await page.getByLabel('Grid reference').fill('XX');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.match((await outcome(page)).error, /^Bad OS grid reference/);
    const ref = page.getByLabel('Grid reference');
    assert.equal(await ref.getAttribute('aria-invalid'), 'true');
    assert.equal(await ref.getAttribute('aria-describedby'), 'message');
    // The focus goes to the field at fault, which is marked by a thicker edge.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'grid-ref');
    assert.equal(await ref.evaluate((input) => getComputedStyle(input).borderTopWidth), '2px');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '');
    assert.equal(await page.getByLabel('Longitude').inputValue(), '');
    // The message follows its field in the page: in the reference's form.
    assert.equal(await page.locator('#to-lat-long #message').count(), 1);

    await page.getByLabel('Latitude').fill('51.5N');
    await page.getByLabel('Longitude').fill('190E');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    assert.equal((await outcome(page)).error,
                 'Invalid longitude entered: degrees must be 180 or less');
    assert.equal(await page.getByLabel('Longitude').getAttribute('aria-invalid'), 'true');
    assert.equal(await ref.getAttribute('aria-invalid'), null);
    assert.equal(await ref.inputValue(), '');
    await context.close();
  });

  test('empty fields ask for what is missing, and the hints look like no value', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal((await outcome(page)).error, 'Enter a grid reference');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    assert.equal((await outcome(page)).error, 'Enter a latitude and longitude');
    for (const label of ['Grid reference', 'Latitude', 'Longitude']) {
      assert.match(await page.getByLabel(label).getAttribute('placeholder'), /^e\.g\. /);
    }
    await context.close();
  });

  test('results and copies are announced, and a button that disables itself hands on the focus', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['clipboard-read', 'clipboard-write', 'geolocation'],
      geolocation: { latitude: 52.6575703, longitude: 1.7171, accuracy: 3 },
    });
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.getByRole('status')
        .filter({ hasText: 'TG 51409 13177, 52:39:28.716N 001:42:57.738E' }).waitFor();
    await page.getByRole('button', { name: 'Copy grid reference' }).click();
    await page.getByRole('status').filter({ hasText: 'Copied TG 51409 13177' }).waitFor();
    await page.getByRole('button', { name: 'Use my position' }).focus();
    await page.keyboard.press('Enter');
    await page.locator('#accuracy', { hasText: '± 3.0 m' }).waitFor();
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Stop');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Use my position');
    await context.close();
  });

  test('on a page that is not secure, Use my position says it needs https', async () => {
    const { context, page } = await openPage(browser, server.url);
    await context.addInitScript(() => Object.defineProperty(window, 'isSecureContext', { value: false }));
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.getByRole('alert').filter({ hasText: 'Your position needs a secure (https) page' })
        .waitFor();
    await context.close();
  });

  test('a converter that fails to load says so, and Try again loads it', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.route('**/gridmere.wasm', (route) => route.abort());
    await context.route('**/gridmere.wasm', (route) => route.abort());
    await page.evaluate(() => navigator.serviceWorker.getRegistrations()
        .then((all) => Promise.all(all.map((r) => r.unregister()))));
    await page.reload();
    await page.getByRole('alert').filter({ hasText: 'The converter could not be loaded' }).waitFor();
    assert.ok(await page.getByRole('button', { name: 'to lat long' }).isDisabled());
    assert.equal(await page.getByRole('img', { name: kMap }).count(), 0);  // no empty map
    await page.unroute('**/gridmere.wasm');
    await context.unroute('**/gridmere.wasm');
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.waitForSelector('html[data-ready="true"]');
    assert.ok(await page.getByRole('button', { name: 'to lat long' }).isEnabled());
    await page.getByRole('img', { name: /; the whole grid/ }).waitFor();
    await context.close();
  });
});

describe('position', () => {
  test('follows the device\'s position and its accuracy until Stop', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['geolocation'],
      geolocation: { latitude: 52.6575703, longitude: 1.7171, accuracy: 3 },
    });
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.locator('#accuracy', { hasText: '± 3.0 m' }).waitFor();
    const first = await outcome(page);
    expectSameText(first.ref, runCli(['--digits', '10', 'to-grid', first.dec]).text, 'first fix');
    assert.equal(first.dec, '52.6575703000N 1.7171000000E');
    assert.equal(await page.getByLabel('Grid reference').inputValue(), first.ref);

    // The figures follow each fix's accuracy: 10 at 5 m or better, 8 at 50 m or better,
    // else 6; a choice of figures holds whatever the accuracy.
    const fixes = [
      // The accuracy as the rule reads it: one decimal under 10 m, never less than it is.
      { latitude: 51.5007, longitude: -0.1246, accuracy: 5, shown: '± 5.0 m', figures: 10 },
      { latitude: 51.5008, longitude: -0.1246, accuracy: 5.4, shown: '± 5.4 m', figures: 8 },
      { latitude: 51.5007, longitude: -0.1247, accuracy: 30.4, shown: '± 31 m', figures: 8 },
      { latitude: 51.5008, longitude: -0.1247, accuracy: 50, shown: '± 50 m', figures: 8 },
      { latitude: 55.9533, longitude: -3.1883, accuracy: 50.2, shown: '± 51 m', figures: 6 },
      { latitude: 55.9534, longitude: -3.1883, accuracy: 120, shown: '± 120 m', figures: 6 },
      { latitude: 55.9533, longitude: -3.1884, accuracy: 120, shown: '± 120 m', figures: 10,
        chosen: '10 figures' },
      { latitude: 55.9534, longitude: -3.1884, accuracy: 2, shown: '± 2.0 m', figures: 6,
        chosen: '6 figures' },
    ];
    let last = first;
    for (const fix of fixes) {
      if (fix.chosen !== undefined) {
        await page.getByRole('radio', { name: fix.chosen }).check();
      }
      await context.setGeolocation(fix);
      await page.waitForFunction((previous) => document.getElementById('result-dec').textContent
          .replace(/[\u200b\u2060]/g, '') !== previous, last.dec);
      await page.locator('#accuracy', { hasText: fix.shown }).waitFor();
      last = await outcome(page);
      const what = `fix at ${fix.accuracy} m`;
      assert.equal(last.ref.replaceAll(' ', '').length - 2, fix.figures, what);
      expectSameText(last.ref, runCli(['--digits', String(fix.figures), 'to-grid', last.dec]).text,
                     what);
    }

    await page.getByRole('button', { name: 'Stop' }).click();
    assert.ok(await page.getByRole('button', { name: 'Stop' }).isDisabled());
    await context.setGeolocation({ latitude: 54.0, longitude: -2.0, accuracy: 3 });
    await page.waitForTimeout(300);
    assert.equal((await outcome(page)).ref, last.ref);
    await context.close();
  });

  // A phone's position as a test gives it: each fix and each loss when the test says.
  async function openWithMockedPosition() {
    const opened = await openPage(browser, server.url);
    await opened.context.addInitScript(() => {
      const watchers = new Map();
      let next = 1;
      navigator.geolocation.watchPosition = (onFix, onError) => {
        watchers.set(next, { onFix, onError });
        return next++;
      };
      navigator.geolocation.clearWatch = (id) => watchers.delete(id);
      // One fix asked for: answered by the next fix given, its options kept.
      let once = [];
      navigator.geolocation.getCurrentPosition = (onFix, onError, options) => {
        once.push(onFix);
        window.askedOnce = options;
      };
      window.giveFix = (coords, age = 0) => {
        const fix = { coords, timestamp: Date.now() - age };
        for (const { onFix } of watchers.values()) onFix(fix);
        for (const onFix of once) onFix(fix);
        once = [];
      };
      window.loseFix = (code) => {
        for (const { onError } of watchers.values()) {
          onError({ code, PERMISSION_DENIED: 1, POSITION_UNAVAILABLE: 2, TIMEOUT: 3 });
        }
      };
      window.watching = () => watchers.size;
    });
    await opened.page.reload();
    await opened.page.waitForSelector('html[data-ready="true"]');
    return opened;
  }

  test('following: a fix off the grid shows the phone\'s position, typing pauses, a lost fix keeps its age', async () => {
    const { context, page } = await openWithMockedPosition();
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.evaluate(() => window.giveFix({ latitude: 51.5007, longitude: -0.1246, accuracy: 4 }));
    assert.equal((await outcome(page)).ref, 'TQ 30269 79640');  // 10 figures, truncated
    assert.equal(await page.locator('#fix-age').textContent(), 'now');

    // Lost: the last fix stays, with its age.
    await page.evaluate(() => window.loseFix(2));
    await page.getByRole('alert').filter({ hasText: 'No position: the device has no fix' }).waitFor();
    assert.ok(await page.locator('#result').isVisible());
    await page.locator('#fix-age', { hasText: /^last fix [0-9]+ s ago$/ }).waitFor();
    assert.equal(await page.locator('#result-ref').textContent(), 'TQ 30269 79640');
    // A new choice converts the lost fix again: it stays lost and keeps its age.
    await page.getByRole('radio', { name: '6 figures' }).check();
    await page.locator('#result-ref', { hasText: 'TQ 302 796' }).waitFor();
    assert.match(await page.locator('#fix-age').textContent(), /^last fix [0-9]+ s ago$/);
    await page.getByRole('alert').filter({ hasText: 'No position: the device has no fix' }).waitFor();
    await page.getByRole('radio', { name: 'by accuracy' }).check();
    // A new fix is fresh again; once stopped, the fix shown goes on ageing.
    await page.evaluate(() => window.giveFix({ latitude: 51.5007, longitude: -0.1246, accuracy: 4 }));
    await page.locator('#fix-age', { hasText: 'now' }).waitFor();
    assert.equal(await page.locator('#message').textContent(), '');
    await page.getByRole('button', { name: 'Stop' }).click();
    await page.locator('#fix-age', { hasText: /^last fix [0-9]+ s ago$/ }).waitFor({ timeout: 5000 });
    await page.getByRole('button', { name: 'Use my position' }).click();

    // Off the grid: the phone's own position, with the message.
    await page.evaluate(() => window.giveFix({ latitude: 64.15, longitude: -21.94, accuracy: 4 }));
    assert.equal((await outcome(page)).error, 'Position outside OS grid range');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '64:09:00.000N');
    assert.equal(await page.getByLabel('Longitude').inputValue(), '021:56:24.000W');

    // Typing pauses the following; Use my position resumes it.
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('status').filter({ hasText: 'Paused: you are typing' }).waitFor();
    assert.equal(await page.evaluate(() => window.watching()), 0);
    await page.evaluate(() => window.giveFix({ latitude: 51.5007, longitude: -0.1246, accuracy: 4 }));
    assert.equal(await page.getByLabel('Grid reference').inputValue(), 'TG 51409 13177');
    await page.getByRole('button', { name: 'Use my position' }).click();
    assert.equal(await page.evaluate(() => window.watching()), 1);
    await context.close();
  });

  test('not following, Use my position gives one fix, which may be a few seconds old, and it ages', async () => {
    const { context, page } = await openWithMockedPosition();
    await page.getByRole('checkbox', { name: 'Follow as I move' }).uncheck();
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.getByRole('checkbox', { name: 'Follow as I move' }).isChecked(), false);
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.getByRole('status').filter({ hasText: 'Finding your position' }).waitFor();
    const asked = await page.evaluate(() => window.askedOnce);
    assert.ok(asked.enableHighAccuracy && asked.maximumAge >= 1000 && asked.maximumAge <= 10000,
              JSON.stringify(asked));
    assert.equal(await page.evaluate(() => window.watching()), 0);
    // A fix the device kept from 3 s ago: shown with its own age, and no following.
    await page.evaluate(() => window.giveFix({ latitude: 51.5007, longitude: -0.1246, accuracy: 4 }, 3000));
    assert.equal((await outcome(page)).ref, 'TQ 30269 79640');
    assert.match(await page.locator('#fix-age').textContent(), /^last fix [3-9] s ago$/);
    assert.ok(await page.getByText('Following your position').isHidden());
    assert.ok(await page.getByRole('button', { name: 'Stop' }).isDisabled());
    // A later fix is not taken: nothing follows.
    await page.evaluate(() => window.giveFix({ latitude: 52.6575, longitude: 1.7171, accuracy: 4 }));
    assert.equal(await page.locator('#result-ref').textContent(), 'TQ 30269 79640');
    // Following again once chosen.
    await page.getByRole('checkbox', { name: 'Follow as I move' }).check();
    await page.getByRole('button', { name: 'Use my position' }).click();
    assert.equal(await page.evaluate(() => window.watching()), 1);
    await context.close();
  });

  test('following announces a new reference only, and the way to a target when it changes by a noticeable step', async () => {
    const { context, page } = await openWithMockedPosition();
    await page.evaluate(() => {
      window.said = [];
      for (const id of ['announcement', 'status']) {
        new MutationObserver(() => {
          const text = document.getElementById(id).textContent;
          if (text !== '') window.said.push(text);
        }).observe(document.getElementById(id), { childList: true, characterData: true, subtree: true });
      }
    });
    await page.getByLabel('Target').fill('TQ 30270 80641');
    await page.getByLabel('Target').press('Enter');
    await page.getByRole('button', { name: 'Use my position' }).click();
    // Six fixes a metre apart, at 80 m accuracy (six figures): one square, one announcement.
    for (let i = 0; i < 6; ++i) {
      await page.evaluate((n) => window.giveFix({ latitude: 51.5007 + n * 0.00001, longitude: -0.1246,
                                                  accuracy: 80 }), i);
      await page.locator('#result-ref', { hasText: 'TQ 302 796' }).waitFor();
    }
    await page.locator('#distance:not([hidden])').waitFor();
    const said = await page.evaluate(() => window.said);
    assert.equal(said.filter((text) => text.startsWith('TQ 302 796')).length, 1, said.join(' | '));
    assert.equal(said.filter((text) => text.startsWith('Target ')).length, 1, said.join(' | '));
    // A step the walker notices: announced.
    await page.evaluate(() => window.giveFix({ latitude: 51.5027, longitude: -0.1246, accuracy: 80 }));
    await page.waitForFunction(() => window.said.filter((text) => text.startsWith('Target ')).length === 2);
    await context.close();
  });

  test('a grid\'s data that cannot come says so, Helmert answers meanwhile, and it is asked for again', async () => {
    const { context, page } = await openWithMockedPosition();
    await context.route(/(ostn15|osgm15)\.dat$/, (route) => route.abort());
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.deepEqual(await outcome(page),
                     { error: 'The OSTN15 data could not be loaded: OSTN15 needs the network once' });
    // Back to Helmert: the same reference converts at once.
    await page.getByRole('radio', { name: 'Helmert' }).check();
    assert.equal((await outcome(page)).dms, '52:39:28.716N 001:42:57.738E');
    // A fix with an altitude: no height without the geoid, and the fix is shown all the same.
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.evaluate(() => window.giveFix({ latitude: 52.658, longitude: 1.716, accuracy: 4,
                                               altitude: 60 }));
    await page.locator('#height-value', { hasText: 'No height: the geoid, OSGM15, needs the network once' })
        .waitFor();
    assert.equal((await outcome(page)).ref, 'TG 51406 13179');
    // With the network back, OSTN15 chosen again is fetched again and converts the fix.
    await page.getByRole('button', { name: 'Stop' }).click();
    await context.unroute(/(ostn15|osgm15)\.dat$/);
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.locator('#result-made', { hasText: /^OSTN15/ }).waitFor();
    assert.equal(await page.getByRole('alert').textContent(), '');
    await context.close();
  });

  test('a refused position gets a plain message and no reference', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.getByRole('button', { name: 'Use my position' }).click();
    await page.getByRole('alert').filter({ hasText: 'Position refused' }).waitFor();
    assert.ok(await page.locator('#result').isHidden());
    assert.equal(await page.getByLabel('Grid reference').inputValue(), '');
    assert.ok(await page.getByRole('button', { name: 'Use my position' }).isEnabled());
    await context.close();
  });
});

describe('copy and share', () => {
  test('copies the reference and the position to the clipboard', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    await page.getByRole('button', { name: 'Copy grid reference' }).click();
    assert.equal(await clipboard(), 'TG 51409 13177');
    await page.getByRole('button', { name: 'Copy position' }).click();
    assert.equal(await clipboard(), '52:39:28.716N 001:42:57.738E');
    await context.close();
  });

  test('Share shows only where the browser can share, and shares both texts', async () => {
    const { context, page } = await openPage(browser, server.url);
    assert.equal(await page.getByRole('button', { name: 'Share' }).count(),
                 await page.evaluate(() => (typeof navigator.share === 'function' ? 1 : 0)));
    await context.addInitScript(() => {
      navigator.share = async (data) => {
        window.sharedData = data;
      };
    });
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.getByRole('button', { name: 'Share' }).click();
    const shared = await page.evaluate(() => window.sharedData);
    assert.equal(shared.text, 'TG 51409 13177\n52:39:28.716N 001:42:57.738E');
    await context.close();
  });
});

describe('links and the fix in full', () => {
  test('a link of a reference or a position opens with its conversion done, and Copy link makes one', async () => {
    const { context, page } = await openPage(browser, `${server.url}#ref=TG%2051409%2013177`, {
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    await page.locator('#result-ref', { hasText: 'TG 51409 13177' }).waitFor();
    assert.equal(await page.getByLabel('Latitude').inputValue(), '52:39:28.716N');
    assert.equal(await page.locator('#result-easting').textContent(), '651409 m');
    assert.equal(await page.locator('#result-northing').textContent(), '313177 m');
    // On a desktop the place opens on OpenStreetMap's site; a phone's map app takes geo:.
    assert.equal(await page.getByRole('link', { name: 'Open in OpenStreetMap' }).getAttribute('href'),
                 'https://www.openstreetmap.org/?mlat=52.65797660212236&mlon=1.7160384187053266' +
                 '#map=15/52.65797660212236/1.7160384187053266');
    const phone = await openPage(browser, `${server.url}#ref=TG%2051409%2013177`,
                                 { hasTouch: true, isMobile: true });
    await phone.page.locator('#result-ref', { hasText: 'TG 51409 13177' }).waitFor();
    assert.equal(await phone.page.getByRole('link', { name: 'Open in a map app' }).getAttribute('href'),
                 'geo:52.65797660212236,1.7160384187053266');
    await phone.context.close();
    await page.getByRole('button', { name: 'Copy link' }).click();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 `${server.url}#ref=TG%2051409%2013177`);

    // A position in any form the page reads, here the minus sign and a comma.
    await page.goto(`${server.url}#pos=${encodeURIComponent('51.5007, \u22120.1246')}`);
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    assert.equal((await outcome(page)).ref, runCli(['to-grid', '51.5007 -0.1246']).text);
    await page.getByRole('button', { name: 'Copy link' }).click();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 `${server.url}#pos=51.5007%2C-0.1246`);
    await page.goto(`${server.url}#pos=95N%201E`);
    await page.getByRole('alert').filter({ hasText: 'Invalid latitude entered' }).waitFor();
    await context.close();
  });

  test('the address follows the result, a link carries its transformation, Recent opens in place, the target is kept', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await outcome(page);
    assert.equal(await page.evaluate(() => location.hash), '#ref=TG%2051409%2013177');
    // Made with OSTN15, the link says so, and opens so where Helmert is chosen.
    await page.getByLabel('Latitude').fill('51.5007');
    await page.getByLabel('Longitude').fill('-0.1246');
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.getByRole('button', { name: 'to grid ref' }).click();
    const ostn15 = runCli(['--transform', 'ostn15', 'to-grid', '51.5007 -0.1246']).text;
    await page.locator('#result-ref', { hasText: ostn15 }).waitFor();
    await page.getByRole('button', { name: 'Copy link' }).click();
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, `${server.url}#pos=51.5007%2C-0.1246&transformation=ostn15`);
    const fresh = await openPage(browser, link);
    await fresh.page.locator('#result-ref', { hasText: ostn15 }).waitFor();
    assert.ok(await fresh.page.getByRole('radio', { name: 'OSTN15' }).isChecked());
    await fresh.context.close();
    // A reload shows the last result, not an older link.
    await page.getByRole('radio', { name: 'Helmert' }).check();
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    await page.reload();
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    // Recent, tapped twice with another in between, opens each time; Enter opens it too.
    const recent = page.getByRole('region', { name: 'Recent' });
    await recent.getByRole('link', { name: /^TG 51409 13177 / }).click();
    await page.locator('#result-ref', { hasText: 'TG 51409 13177' }).waitFor();
    await recent.getByRole('link', { name: /^TQ 30270 79641 / }).first().click();
    await page.locator('#result-ref', { hasText: 'TQ 30270 79641' }).waitFor();
    await recent.getByRole('link', { name: /^TG 51409 13177 / }).press('Enter');
    await page.locator('#result-ref', { hasText: 'TG 51409 13177' }).waitFor();
    // The target stays through a reload.
    await page.getByLabel('Target').fill('NN 16600 71200');
    await page.getByLabel('Target').press('Enter');
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.getByLabel('Target').inputValue(), 'NN 16600 71200');
    await page.locator('#distance:not([hidden])').waitFor();
    await context.close();
  });

  test('the last 20 conversions are kept on the device, each one tap away, until Clear', async () => {
    const { context, page } = await openPage(browser, server.url);
    assert.ok(await page.getByRole('region', { name: 'Recent' }).isHidden());
    for (let i = 0; i < 22; ++i) {
      await page.getByLabel('Grid reference').fill(`TG ${51400 + i} 13177`);
      await page.getByRole('button', { name: 'to lat long' }).click();
      await outcome(page);
    }
    await page.getByLabel('Latitude').fill('51.5007');
    await page.getByLabel('Longitude').fill('-0.1246');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    const recent = page.getByRole('region', { name: 'Recent' }).getByRole('link');
    // Kept once the result is painted.
    await recent.first().filter({ hasText: /^TQ 30270 79641 51:30:02.52/ }).waitFor();
    assert.equal(await recent.count(), 20);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await recent.count(), 20);
    await page.getByRole('link', { name: /^TG 51420 13177 / }).click();
    await page.locator('#result-ref', { hasText: 'TG 51420 13177' }).waitFor();
    assert.equal(await page.getByLabel('Grid reference').inputValue(), 'TG 51420 13177');
    await page.getByRole('button', { name: 'Clear' }).click();
    assert.ok(await page.getByRole('region', { name: 'Recent' }).isHidden());
    // The Clear button is gone with its list; the focus goes to Undo, which brings it back.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'undo-clear');
    await page.getByRole('status').filter({ hasText: 'Recent cleared' }).waitFor();
    await page.getByRole('button', { name: 'Undo' }).click();
    assert.equal(await recent.count(), 20);
    assert.ok(await page.getByText('Recent cleared').isHidden());
    await page.getByRole('button', { name: 'Clear' }).click();
    assert.equal(await page.evaluate(() => localStorage.getItem('gridmere.recent')), '[]');
    await context.close();
  });

  test('where you are saved with a name stays in Recent until removed, and can be renamed', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['geolocation'],
      geolocation: { latitude: 52.6575703, longitude: 1.7171, accuracy: 3 },
    });
    await page.getByRole('button', { name: 'Use my position' }).click();
    const ref = await page.locator('#result-ref', { hasText: /^TG / }).textContent();
    await page.getByRole('button', { name: 'Stop' }).click();
    await page.getByRole('textbox', { name: 'Name' }).fill('Car park');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const saved = page.getByRole('link', { name: new RegExp(`^Car park: ${ref} `) });
    await saved.waitFor();
    // Twenty more conversions push the unnamed ones out, never the named one.
    for (let i = 0; i < 21; ++i) {
      await page.getByLabel('Grid reference').fill(`TG ${51400 + i} 13177`);
      await page.getByRole('button', { name: 'to lat long' }).click();
      await outcome(page);
    }
    const recent = page.getByRole('region', { name: 'Recent' }).getByRole('link');
    assert.equal(await recent.count(), 21);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await saved.waitFor();
    // Renamed in place, Enter keeps the name; Escape keeps the old one.
    await page.getByRole('button', { name: new RegExp(`^Rename Car park: ${ref}`) }).click();
    const name = page.getByRole('region', { name: 'Recent' }).getByRole('textbox', { name: 'Name' });
    await name.fill('Start');
    await name.press('Enter');
    const renamed = page.getByRole('link', { name: new RegExp(`^Start: ${ref} `) });
    await renamed.waitFor();
    assert.equal(await renamed.evaluate((link) => document.activeElement === link), true);
    await page.getByRole('button', { name: new RegExp(`^Rename Start: ${ref}`) }).click();
    await name.fill('Lost');
    await name.press('Escape');
    await renamed.waitFor();
    // Removed one by one.
    await page.getByRole('button', { name: new RegExp(`^Remove Start: ${ref}`) }).click();
    assert.equal(await renamed.count(), 0);
    assert.equal(await recent.count(), 20);
    await context.close();
  });

  test('the way to a target: its distance along the ellipsoid and its bearing on the grid, true and magnetic', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Target').fill('TG 51409 13177');
    await page.getByLabel('Grid reference').fill('TQ 30270 79641');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.locator('#distance:not([hidden])').waitFor();
    // GeographicLib's own GeodSolve between the two positions the page read.
    const position = (args) => JSON.parse(execFileSync(cli, ['--json', 'to-latlong', ...args],
                                                       { encoding: 'utf8' }));
    const from = position(['TQ 30270 79641']);
    const to = position(['TG 51409 13177']);
    const [azimuth, , metres] = execFileSync('GeodSolve', ['-i', '-p', '3'], {
      input: `${from.latitude} ${from.longitude} ${to.latitude} ${to.longitude}\n`, encoding: 'utf8',
    }).trim().split(/\s+/).map(Number);
    assert.equal(await page.locator('#distance').textContent(), `${(metres / 1000).toFixed(2)} km`);
    const grid = (Math.atan2(to.easting - from.easting, to.northing - from.northing) * 180) / Math.PI;
    const degrees = (value) => String(Math.round(value)).padStart(3, '0');
    const bearing = await page.locator('#bearing').textContent();
    const match = /^(\d{3})° grid, (\d{3})° true, (\d{3})° magnetic$/.exec(bearing);
    assert.ok(match, bearing);
    assert.equal(match[1], degrees(grid));
    assert.equal(match[2], degrees(azimuth));
    assert.ok(Math.abs(Number(match[3]) - azimuth) < 5, `declination in Britain is small: ${bearing}`);

    // Under a kilometre in metres; a target that does not read says why.
    await page.getByLabel('Target').fill('TQ 30270 79941');
    await page.getByLabel('Target').press('Enter');
    await page.locator('#distance', { hasText: /^300 m$/ }).waitFor();
    // At the same point there is no bearing.
    await page.getByLabel('Target').fill('TQ 30270 79641');
    await page.getByLabel('Target').press('Enter');
    await page.locator('#bearing', { hasText: 'none: the target is here' }).waitFor();
    assert.equal(await page.locator('#distance').textContent(), '0 m');
    // A target that does not read is marked at its field, with its message, and no way shows.
    await page.getByLabel('Target').fill('XX');
    await page.getByLabel('Target').press('Enter');
    const target = page.getByRole('textbox', { name: 'Target' });
    await page.getByRole('status').filter({ hasText: 'Target: Bad OS grid reference' }).waitFor();
    assert.equal(await target.getAttribute('aria-invalid'), 'true');
    assert.ok(await page.locator('#distance').isHidden());
    await context.close();
  });

  test('a whole position pasted into one angle\'s field fills both; a position in the reference field points to to grid ref', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    await page.evaluate(() => navigator.clipboard.writeText('51.5007, -0.1246'));
    await page.getByLabel('Latitude').focus();
    await page.keyboard.press('Control+V');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '51:30:02.520N');
    assert.equal(await page.getByLabel('Longitude').inputValue(), '000:07:28.560W');
    // Into the longitude's field too, replacing both.
    await page.evaluate(() => navigator.clipboard.writeText('52.65798N 1.71604E'));
    await page.getByLabel('Longitude').focus();
    await page.keyboard.press('Control+V');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '52:39:28.728N');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    await page.locator('#result-ref', { hasText: runCli(['to-grid', '52.65798N 1.71604E']).text })
        .waitFor();
    await page.getByLabel('Grid reference').fill('52.65798 1.71604');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.getByRole('alert').filter({
      hasText: 'Bad OS grid reference: looks like a latitude and longitude: use to grid ref',
    }).waitFor();
    await context.close();
  });

  test('a target before any result waits for one; past the field model\'s years the magnetic bearing says why it is missing', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.clock.setFixedTime(new Date('2031-06-01T12:00:00Z'));
    await page.getByLabel('Target').fill('TG 51409 13177');
    await page.getByLabel('Target').press('Enter');
    await page.getByRole('status').filter({ hasText: 'The way to the target shows with the next result' })
        .waitFor();
    await page.getByLabel('Grid reference').fill('TQ 30270 79641');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.locator('#bearing', {
      hasText: /^\d{3}° grid, \d{3}° true; no magnetic bearing: the World Magnetic Model here does not cover this date$/,
    }).waitFor();
    assert.ok(await page.locator('#distance', { hasText: / km$/ }).isVisible());
    assert.equal(await page.getByRole('status').filter({ hasText: 'The way to the target' }).count(), 0);
    // Easting and northing to the millimetre, never a double's seventeen digits.
    await page.getByLabel('Latitude').fill('52.6575703');
    await page.getByLabel('Longitude').fill('1.7171');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    await page.locator('#result-easting', { hasText: /^\d+\.\d{3} m$/ }).waitFor();
    await context.close();
  });

  test('big digits show the live reference alone across the screen, in both themes', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const { context, page } = await openPage(browser, server.url, {
        permissions: ['geolocation'], colorScheme, hasTouch: true, isMobile: true,
        geolocation: { latitude: 52.6575703, longitude: 1.7171, accuracy: 3 },
      });
      await page.getByRole('button', { name: 'Use my position' }).click();
      const first = await page.locator('#result-ref', { hasText: /^TG / }).textContent();
      await page.getByRole('button', { name: 'Big digits' }).click();
      const big = page.getByRole('dialog', { name: 'Big digits' });
      await big.waitFor();
      const shown = () => big.locator('#big-ref').evaluate((node) => ({
        lines: [...node.children].map((line) => line.textContent),
        size: parseFloat(getComputedStyle(node).fontSize),
        right: Math.max(...[...node.children].map((line) => line.getBoundingClientRect().right)),
        bottom: node.getBoundingClientRect().bottom,
        ink: getComputedStyle(node).color,
        paper: getComputedStyle(node.parentElement).backgroundColor,
      }));
      let now = await shown();
      assert.deepEqual(now.lines, first.split(' '));
      assert.ok(now.size >= 90, `${now.size} px`);
      assert.ok(now.right <= 360 && now.bottom <= 640, `${now.right} x ${now.bottom}`);
      assert.notEqual(now.ink, now.paper);
      // A new fix comes into the big digits at once.
      await context.setGeolocation({ latitude: 51.5007, longitude: -0.1246, accuracy: 3 });
      await big.locator('#big-ref', { hasText: /^TQ/ }).waitFor();
      now = await shown();
      assert.equal(now.lines[0], 'TQ');
      await page.getByRole('button', { name: 'Close' }).click();
      assert.ok(await big.isHidden());
      assert.equal(await page.evaluate(() => document.activeElement.id), 'big-digits');
      await context.close();
    }
  });

  test('an arrow points to the target from the phone\'s heading, and none shows without a compass', async () => {
    const { context, page } = await openPage(browser, server.url, { hasTouch: true, isMobile: true });
    await page.getByLabel('Latitude').fill('51.5007');
    await page.getByLabel('Longitude').fill('-0.1246');
    await page.getByRole('button', { name: 'to grid ref' }).click();
    await page.getByLabel('Target').fill('TG 51409 13177');
    await page.getByLabel('Target').press('Enter');
    const bearing = await page.locator('#bearing', { hasText: /magnetic$/ }).textContent();
    const magnetic = Number(/(\d{3})° magnetic$/.exec(bearing)[1]);
    const arrow = page.getByRole('img', { name: /^(Straight ahead|Turn )/ });
    assert.ok(await page.locator('#arrow-row').isHidden(), 'no compass, no arrow');
    // Chromium's absolute orientation: alpha counter-clockwise from north.
    const point = (degrees) => page.evaluate((alpha) => window.dispatchEvent(
        new DeviceOrientationEvent('deviceorientationabsolute',
                                   { alpha, beta: 0, gamma: 0, absolute: true })),
                                              (360 - degrees) % 360);
    await point(magnetic);
    await arrow.waitFor();
    assert.equal(await arrow.getAttribute('aria-label'), 'Straight ahead');
    await point(magnetic - 90);
    assert.equal(await arrow.getAttribute('aria-label'), 'Turn 90° right');
    await point(magnetic + 45);
    assert.equal(await arrow.getAttribute('aria-label'), 'Turn 45° left');
    assert.match(await page.locator('#arrow path').getAttribute('transform'), /^rotate\(-4[45]/);
    // An orientation that is not absolute (no compass) changes nothing; no target, no arrow.
    await page.evaluate(() => window.dispatchEvent(
        new DeviceOrientationEvent('deviceorientation', { alpha: 10, beta: 0, gamma: 0 })));
    assert.equal(await arrow.getAttribute('aria-label'), 'Turn 45° left');
    await page.getByLabel('Target').fill('');
    await page.getByLabel('Target').press('Enter');
    assert.ok(await page.locator('#arrow-row').isHidden());
    await context.close();
  });

  test('following shows itself, keeps the screen on, and a fix\'s height, target and map follow it', async () => {
    const { context, page } = await openPage(browser, server.url, {
      permissions: ['geolocation'],
      geolocation: { latitude: 52.6575703, longitude: 1.7171, accuracy: 3 },
    });
    await context.addInitScript(() => {
      // A screen wake lock that records what the page asks of it.
      window.wakeLocks = [];
      Object.defineProperty(navigator, 'wakeLock', { value: { request: async (type) => {
        const lock = { type, released: false, release: async () => { lock.released = true; } };
        window.wakeLocks.push(lock);
        return lock;
      } } });
      const watch = navigator.geolocation.watchPosition.bind(navigator.geolocation);
      navigator.geolocation.watchPosition = (onFix, onError, options) => watch((fix) => onFix({
        timestamp: fix.timestamp,
        coords: { latitude: fix.coords.latitude, longitude: fix.coords.longitude,
                  accuracy: fix.coords.accuracy, altitude: 312.4, altitudeAccuracy: 7.6 },
      }), onError, options);
    });
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.ok(await page.getByText('Following your position').isHidden());
    await page.getByRole('button', { name: 'Use my position' }).click();
    // The altitude above the ellipsoid becomes a height above the datum, as gridmere-cli
    // gives it for the same fix; the geoid is fetched the first time.
    const [, metres, datum] = runCli(['to-grid', '52.6575703', '1.7171', '312.4']).text
        .match(/ ([0-9.]+) m (.+) \(WGS84 taken as ETRS89\)$/);
    await page.locator('#height', {
      hasText: `${Math.round(Number(metres))} m ± 8 m above sea level (${datum})`,
    }).waitFor();
    assert.ok(await page.getByText('By the geoid OSGM15, the same under either transformation')
        .isVisible());
    // Under OSTN15 the fix, WGS84 at its date, goes through Great Britain's chain to ETRS89
    // first, as gridmere-cli's --frame wgs84 --epoch takes it.
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.locator('#result-made', { hasText: /^OSTN15 from WGS84 at 20[0-9][0-9]\.[0-9], / })
        .waitFor();
    const now = new Date();
    const year = now.getUTCFullYear();
    const epoch = year + (now - Date.UTC(year, 0, 1)) / (Date.UTC(year + 1, 0, 1) - Date.UTC(year, 0, 1));
    assert.equal(await page.locator('#result-ref').textContent(),
                 runCli(['--transform', 'ostn15', '--frame', 'wgs84', '--epoch', `${epoch}`,
                         '--digits', '10', 'to-grid', '52.6575703', '1.7171']).text);
    await page.getByRole('radio', { name: 'Helmert' }).check();
    await page.locator('#result-made', { hasText: /^Helmert, / }).waitFor();
    assert.ok(await page.getByText('Following your position').isVisible());
    assert.deepEqual(await page.evaluate(() => window.wakeLocks.map((lock) => lock.type)), ['screen']);
    // Scrolled down to the settings, Stop and the word that it follows stay in view.
    await page.getByRole('checkbox', { name: 'Keep the screen on' }).scrollIntoViewIfNeeded();
    assert.ok(await page.getByRole('button', { name: 'Stop' }).isVisible());
    const inView = async (locator) => locator.evaluate((node) => {
      const box = node.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    });
    assert.ok(await inView(page.getByRole('button', { name: 'Stop' })), 'Stop in view');
    assert.ok(await inView(page.getByText('Following your position')), 'following in view');
    // The browser lets the lock go while the page is hidden; it is asked for again when the
    // page comes back. Without the setting (remembered), none is asked for.
    const showPage = (state) => page.evaluate((visibility) => {
      Object.defineProperty(document, 'visibilityState', { value: visibility, configurable: true });
      if (visibility === 'hidden') window.wakeLocks.at(-1).released = true;
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await showPage('hidden');
    await showPage('visible');
    await page.waitForFunction(() => window.wakeLocks.length === 2);
    await page.getByRole('checkbox', { name: 'Keep the screen on' }).uncheck();
    assert.equal(await page.evaluate(() => window.wakeLocks[1].released), true);
    await showPage('hidden');
    await showPage('visible');
    assert.equal(await page.evaluate(() => localStorage.getItem('gridmere.keep-awake')), 'off');
    assert.equal(await page.evaluate(() => window.wakeLocks.length), 2);
    await page.getByRole('checkbox', { name: 'Keep the screen on' }).check();
    await page.waitForFunction(() => window.wakeLocks.length === 3);

    // A target's way and the map's mark follow each fix.
    await page.getByLabel('Target').fill('TG 51409 13177');
    await page.getByLabel('Target').press('Enter');
    await page.locator('#distance', { hasText: / m$/ }).waitFor();
    // The map, zoomed in by the walker, follows the fix to its middle at that zoom, with
    // the target's ring and the way to it.
    const zoomIn = page.getByRole('button', { name: 'Zoom in' });
    await zoomIn.click();
    await zoomIn.click();
    await page.getByRole('img', { name: /the way to TG 51409 13177; \d+ km across/ }).waitFor();
    const across = async () => page.locator('#map').evaluate((svg) => svg.viewBox.baseVal.width);
    let zoom = await across();
    for (let settled = false; !settled;) {
      await page.waitForTimeout(100);
      const now = await across();
      settled = now === zoom;
      zoom = now;
    }
    await context.setGeolocation({ latitude: 52.5, longitude: 1.5, accuracy: 3 });
    await page.locator('#distance', { hasText: / km$/ }).waitFor();
    const ref = await page.locator('#result-ref').textContent();
    await page.getByRole('img', { name: new RegExp(`^Map: ${ref} marked.*, the way to TG 51409 13177;`) })
        .waitFor();
    const drawn = await page.locator('#map').evaluate((svg) => {
      const box = svg.viewBox.baseVal;
      const attribute = (selector, name) => Number(svg.querySelector(selector).getAttribute(name));
      return { middle: [box.x + box.width / 2, box.y + box.height / 2],
               marker: [attribute('.marker', 'cx'), attribute('.marker', 'cy')],
               way: [attribute('.way', 'x1'), attribute('.way', 'y1'), attribute('.way', 'x2'),
                     attribute('.way', 'y2')],
               goal: [attribute('.goal', 'cx'), attribute('.goal', 'cy')],
               shown: svg.querySelector('.way').getAttribute('visibility') };
    });
    assert.ok(Math.hypot(drawn.middle[0] - drawn.marker[0], drawn.middle[1] - drawn.marker[1]) < 1,
              `${drawn.middle} against ${drawn.marker}`);
    assert.equal(await across(), zoom);
    assert.deepEqual(drawn.way, [...drawn.marker, ...drawn.goal]);
    assert.deepEqual(drawn.goal, [651409, 1300000 - 313177]);
    assert.equal(drawn.shown, 'visible');

    await page.getByRole('button', { name: 'Stop' }).click();
    assert.ok(await page.getByText('Following your position').isHidden());
    assert.deepEqual(await page.evaluate(() => window.wakeLocks.map((lock) => lock.released)),
                     [true, true, true]);
    // A typed conversion after the fix has no height of its own.
    await page.getByLabel('Grid reference').fill('NN 16600 71200');
    await page.getByLabel('Grid reference').press('Enter');
    await page.locator('#result-ref', { hasText: 'NN 16600 71200' }).waitFor();
    assert.ok(await page.locator('#height').isHidden());
    await context.close();
  });
});

// The map's grid point (metres) as a point of the page, by the map's own drawing,
// scrolled to the middle of the screen.
function onScreen(page, easting, northing) {
  return page.getByRole('img', { name: /^Map/ }).evaluate((svg, [e, n]) => {
    const at = () => new DOMPoint(e, 1300000 - n).matrixTransform(svg.getScreenCTM());
    window.scrollBy(0, at().y - window.innerHeight / 2);
    const point = at();
    return { x: point.x, y: point.y };
  }, [easting, northing]);
}

const kMap = /^Map/;
const kWholeGrid = 'the whole grid with its 100 km squares';

// The page once its map is drawn: the map comes after the converter.
async function openMap(contextOptions) {
  const opened = await openPage(browser, server.url, contextOptions);
  await opened.page.getByRole('img', { name: /; the whole grid/ }).waitFor();
  return opened;
}

describe('the map', () => {
  test('shows the land on the grid, where the core puts it, with the result marked in its square', async () => {
    const { context, page } = await openMap({ hasTouch: true, isMobile: true });
    const map = page.getByRole('img', { name: kMap });
    assert.equal(await map.getAttribute('aria-label'), `Map of the National Grid; ${kWholeGrid}`);
    // Land and sea at known grid points: summits, a city, Ireland cut at the grid's west
    // edge; the Irish Sea, the Bristol Channel, the North Sea and the Channel.
    const kPlaces = [
      ['Ben Nevis', 216600, 771200, true], ['Snowdon', 260900, 354300, true],
      ['Birmingham', 407000, 286000, true], ['Cross Fell', 368700, 534300, true],
      ['Ireland', 5000, 450000, true], ['Irish Sea', 290000, 440000, false],
      ['Bristol Channel', 260000, 170000, false], ['North Sea', 600000, 600000, false],
      ['English Channel', 450000, 60000, false],
    ];
    const found = await map.evaluate((svg, places) => {
      const land = svg.querySelector('.land');
      const unit = land.transform.baseVal.consolidate().matrix.a;
      return places.map(([name, e, n]) => [name, land.isPointInFill(
          new DOMPoint(e / unit, (1300000 - n) / unit))]);
    }, kPlaces);
    assert.deepEqual(found, kPlaces.map(([name, , , isLand]) => [name, isLand]));

    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    await page.getByRole('img', { name: `Map: TG 51409 13177 marked in square TG; ${kWholeGrid}` })
        .waitFor();
    await context.close();
  });

  test('zooms by its buttons and keys to the 10 km square with its 1 km lines, and back', async () => {
    const { context, page } = await openMap();
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    const zoomIn = page.getByRole('button', { name: 'Zoom in' });
    const zoomOut = page.getByRole('button', { name: 'Zoom out' });
    const closest = 'Map: TG 51409 13177 marked in square TG; the 10 km square TG 5 1 with its 1 km lines';
    assert.ok(await zoomOut.isDisabled());
    // At the whole grid a vertical swipe scrolls the page; zoomed in, a drag pans the map.
    const touch = () => page.getByRole('img', { name: /^Map/ })
        .evaluate((svg) => getComputedStyle(svg).touchAction);
    assert.equal(await touch(), 'pan-y');
    for (let presses = 0; await zoomIn.isEnabled(); ++presses) {
      assert.ok(presses < 10, 'the closest view within ten presses');
      await zoomIn.click();
    }
    await page.getByRole('img', { name: closest }).waitFor();
    assert.equal(await touch(), 'none');
    // The square's letters stand clear of the cross at the middle.
    const apart = await page.locator('#map').evaluate((svg) => {
      const middle = svg.getBoundingClientRect();
      const [x, y] = [middle.x + middle.width / 2, middle.y + middle.height / 2];
      const letters = [...svg.querySelectorAll('.letters')].map((t) => t.getBoundingClientRect());
      return letters.length > 0 && letters.every((box) => box.right < x - 10 || box.left > x + 10 ||
                                                          box.bottom < y - 10 || box.top > y + 10);
    });
    assert.ok(apart, 'the letters clear of the cross');
    // The button that disabled itself handed the focus on.
    assert.equal(await zoomOut.evaluate((button) => document.activeElement === button), true);
    await zoomOut.click();
    await page.getByRole('img', { name: /km across around TG 5\d 1\d, 1 km lines$/ }).waitFor();

    // The same from the keyboard: + and - zoom, the arrows move, Home shows it all.
    const map = page.getByRole('img', { name: kMap });
    await map.focus();
    for (let i = 0; i < 8; ++i) {
      await map.press('+');
    }
    await page.getByRole('img', { name: closest }).waitFor();
    await map.press('-');
    await map.press('-');
    // A quarter of the view, 11 km, to the west.
    const centre = async () => (/around TG (\d\d) (\d\d)/.exec(await map.getAttribute('aria-label')) ?? [])
        .slice(1).map(Number);
    await page.getByRole('img', { name: /44 km across around/ }).waitFor();
    const [east, north] = await centre();
    await map.press('ArrowLeft');
    await page.getByRole('img', { name: new RegExp(`around TG ${east - 11} ${north},`) }).waitFor();
    await map.press('Home');
    await page.getByRole('img', { name: `Map: TG 51409 13177 marked in square TG; ${kWholeGrid}` })
        .waitFor();
    await context.close();
  });

  test('a tap converts the point under it, with figures that fit the zoom', async () => {
    const { context, page } = await openMap({ hasTouch: true, isMobile: true });
    const map = page.getByRole('img', { name: kMap });
    const tap = async (easting, northing) => {
      const { x, y } = await onScreen(page, easting, northing);
      await page.touchscreen.tap(x, y);
      return outcome(page);
    };
    const expectReference = async (answer, ref) => {
      assert.equal(answer.ref, ref);
      assert.equal(await page.getByLabel('Grid reference').inputValue(), ref);
      assert.equal(answer.dms, runCli(['--format', 'dms', 'to-latlong', ref]).text);
    };
    // The whole grid: 10 km squares; the middle of a square, far from its edges.
    await map.scrollIntoViewIfNeeded();
    await expectReference(await tap(655000, 315000), 'TG 5 1');
    await page.getByRole('img', { name: /^Map: TG 5 1 marked in square TG;/ }).waitFor();
    // Zoomed to that 10 km square: 100 m squares; a step out: 1 km squares.
    const zoomIn = page.getByRole('button', { name: 'Zoom in' });
    while (await zoomIn.isEnabled()) {
      await zoomIn.click();
    }
    await page.getByRole('img', { name: /the 10 km square TG 5 1 with/ }).waitFor();
    await expectReference(await tap(652850, 317750), 'TG 528 177');
    await page.getByRole('button', { name: 'Zoom out' }).click();
    await page.getByRole('button', { name: 'Zoom out' }).click();
    await page.getByRole('img', { name: /; 44 km across/ }).waitFor();
    await expectReference(await tap(652500, 317500), 'TG 52 17');

    // Off the grid, in the sea beside it: the core's message and no stale fields.
    await page.keyboard.press('Home');
    await map.focus();
    await map.press('Home');
    await page.getByRole('img', { name: /the whole grid/ }).waitFor();
    assert.deepEqual(await tap(-20000, 650000), { error: 'Position outside OS grid range' });
    assert.equal(await page.getByLabel('Grid reference').inputValue(), '');
    assert.equal(await page.getByLabel('Latitude').inputValue(), '');
    await context.close();
  });

  test('takes its place from the start: nothing below it moves when it arrives', async () => {
    // The map's code held back, as on a slow line, until the converter is in use.
    const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                               isMobile: true });
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(/map\.js$/, async (route) => { await held; await route.continue(); });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]');
    await page.evaluate(() => {
      window.shifts = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (!entry.hadRecentInput) window.shifts.push(entry.value);
        }
      }).observe({ type: 'layout-shift', buffered: true });
    });
    const notation = page.getByRole('group', { name: 'Notation' });
    const before = await notation.boundingBox();
    release();
    await page.getByRole('img', { name: /; the whole grid/ }).waitFor();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 200))));
    assert.deepEqual(await notation.boundingBox(), before);
    const shifted = await page.evaluate(() => window.shifts.reduce((sum, value) => sum + value, 0));
    assert.ok(shifted < 0.01, `layout shift ${shifted}`);
    await context.close();
  });

  test('two fingers pinch it closer and apart, one drags it', async () => {
    const { context, page } = await openMap({ hasTouch: true, isMobile: true });
    const map = page.getByRole('img', { name: kMap });
    await map.scrollIntoViewIfNeeded();
    const box = await map.boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const touch = await context.newCDPSession(page);
    const fingers = (spread, dx = 0) => [
      { x: middle.x - spread + dx, y: middle.y, id: 0 }, { x: middle.x + spread + dx, y: middle.y, id: 1 }];
    const send = (type, points) => touch.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const across = async () => Number(/; (\d+) km across/.exec(await map.getAttribute('aria-label'))?.[1]);

    await send('touchStart', fingers(20));
    for (const spread of [40, 60, 80, 100, 120]) {
      await send('touchMove', fingers(spread));
    }
    await send('touchEnd', []);
    await page.getByRole('img', { name: /km across/ }).waitFor();
    const pinched = await across();
    assert.ok(pinched > 100 && pinched < 300, `six times closer than the whole grid: ${pinched} km`);

    // One finger dragged to the right brings the west into view: the centre moves west.
    const before = await map.getAttribute('aria-label');
    await send('touchStart', [{ x: middle.x, y: middle.y, id: 0 }]);
    for (const dx of [10, 40, 80, 120]) {
      await send('touchMove', [{ x: middle.x + dx, y: middle.y, id: 0 }]);
    }
    await send('touchEnd', []);
    await page.waitForFunction((old) => document.getElementById('map').ariaLabel !== old, before);
    assert.equal(await across(), pinched);
    assert.equal(await page.getByLabel('Grid reference').inputValue(), '', 'a drag is no tap');

    await send('touchStart', fingers(120));
    for (const spread of [100, 80, 60, 40, 20]) {
      await send('touchMove', fingers(spread));
    }
    await send('touchEnd', []);
    await page.getByRole('img', { name: /the whole grid/ }).waitFor();
    await context.close();
  });
});

describe('offline and on a phone', () => {
  test('after one visit the page loads and converts with no network', async () => {
    const own = await servePage(pageDir);
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    const page = await context.newPage();
    await page.goto(own.url);
    await page.waitForSelector('html[data-ready="true"]');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    await own.close();
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal(await page.getByLabel('Latitude').inputValue(), '52:39:28.716N');
    await page.getByRole('img', { name: /^Map: TG 51409 13177 marked in square TG;/ }).waitFor();
    await context.close();
  });

  test('a first visit transfers each file once: the worker keeps what the page loaded', async () => {
    const own = await servePage(pageDir, { compress: true });
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const page = await context.newPage();
      await page.goto(own.url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.getByRole('img', { name: /; the whole grid/ }).waitFor();
      const kept = await page.evaluate(async () => (await (await caches.open(
          (await caches.keys()).find((name) => /^gridmere-[0-9a-f]+$/.test(name)))).keys()).length);
      assert.ok(kept >= 10, `${kept} files kept`);
      assert.ok(await page.getByText('A new version is ready').isHidden(), 'the first version');
      const twice = own.transfers.filter((path, i) => own.transfers.indexOf(path) !== i);
      assert.deepEqual(twice, [], `transferred more than once: ${twice.join(', ')}`);
      // Offline, every file comes from the worker's cache.
      await context.setOffline(true);
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
    } finally {
      await context.close();
      await own.close();
    }
  });

  test('OSTN15 chosen before the service worker took the page is kept for offline use, with one transfer', async () => {
    const own = await servePage(pageDir);
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      // The worker registers only when the test lets it: OSTN15 is used before.
      await context.addInitScript(() => {
        const workers = navigator.serviceWorker;
        const register = workers.register.bind(workers);
        workers.register = (...args) => new Promise((resolve) => {
          window.allowWorker = () => resolve(register(...args));
        });
      });
      const page = await context.newPage();
      await page.goto(own.url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.getByRole('radio', { name: 'OSTN15' }).check();
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).error, undefined);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      await page.evaluate(() => window.allowWorker());
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.waitForFunction(async () => (await caches.keys()).some((name) =>
        name.startsWith('gridmere-ostn15-')) && (await caches.match('ostn15.dat')) !== undefined);
      assert.equal(own.requests.filter((path) => path.includes('ostn15')).length, 1);

      await context.setOffline(true);
      await own.close();
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).dms,
                   runCli(['--transform', 'ostn15', 'to-latlong', 'TG 51409 13177']).text);
    } finally {
      await context.close();
      await own.close();
    }
  });

  test('OSTN15 data is fetched only once OSTN15 is chosen, and converts offline after one use', async () => {
    const own = await servePage(pageDir);
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const page = await context.newPage();
      await page.goto(own.url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).error, undefined);
      assert.ok(!own.requests.some((path) => path.includes('ostn15')), 'fetched with Helmert');
      // Held back, the data's progress stands by the choice and the result says it waits.
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/ostn15.dat', async (route) => { await held; await route.continue(); });
      await page.getByRole('radio', { name: 'OSTN15' }).check();
      await page.getByText('Loading OSTN15 data (3.5 MB)').waitFor();
      assert.equal(await page.locator('fieldset:has(input[value=ostn15]) + #data-progress').count(), 1);
      assert.equal(await page.locator('#result-made').textContent(), 'Waiting for OSTN15 data');
      release();
      await page.locator('#result-made', { hasText: /^OSTN15, / }).waitFor();
      await page.unroute('**/ostn15.dat');
      await page.getByRole('button', { name: 'to lat long' }).click();
      const online = await outcome(page);
      // The button that locked itself while the data came has the focus again.
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'to lat long');
      assert.equal(online.dms,
                   runCli(['--transform', 'ostn15', 'to-latlong', 'TG 51409 13177']).text);
      assert.equal(own.requests.filter((path) => path.includes('ostn15')).length, 1);

      await context.setOffline(true);
      await own.close();
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      assert.ok(await page.getByRole('radio', { name: 'OSTN15' }).isChecked());
      await page.getByLabel('Latitude').fill('52:39:27.2531N');
      await page.getByLabel('Longitude').fill('1:43:4.5177E');
      await page.getByRole('button', { name: 'to grid ref' }).click();
      const offline = await outcome(page);
      assert.equal(offline.error, undefined);
      expectSameText(offline.ref, runCli(['--transform', 'ostn15', 'to-grid',
                                          '52:39:27.2531N 1:43:4.5177E']).text, 'OSTN15 offline');
    } finally {
      await context.close();
      await own.close();
    }
  });

  test('a new version on an ordinary host fills its cache afresh and keeps OSTN15\'s data', async () => {
    // Files last changed long ago, which a browser may keep for weeks by their age alone.
    const dir = await mkdtemp(join(tmpdir(), 'gridmere-page-'));
    await cp(pageDir, dir, { recursive: true });
    const longAgo = new Date('2020-01-01T00:00:00Z');
    const age = async (file) => utimes(join(dir, file), longAgo, longAgo);
    for (const file of await readdir(dir)) {
      await age(file);
    }
    const own = await servePage(dir, { ordinaryHost: true });
    const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
    try {
      const page = await context.newPage();
      await page.goto(own.url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.getByRole('radio', { name: 'OSTN15' }).check();
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).error, undefined);

      // The next version: a changed page and its new worker.
      const index = join(dir, 'index.html');
      const oldIndex = await readFile(index, 'utf8');
      const newIndex = oldIndex.replace('<title>Gridmere</title>', '<title>Gridmere 2</title>');
      await writeFile(index, newIndex);
      const digest = (text) => createHash('sha256').update(text).digest('hex');
      const worker = join(dir, 'sw.js');
      const previous = await readFile(worker, 'utf8');
      const next = previous.replace(/const CACHE = 'gridmere-[0-9a-f]+'/,
                                    'const CACHE = \'gridmere-next\'')
          .replaceAll(digest(oldIndex), digest(newIndex));
      await writeFile(worker, next);
      await age('index.html');
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      // Until the new worker has taken over and the old cache is gone.
      for (let names = []; !(names.includes('gridmere-next') && names.length === 2);) {
        await page.waitForTimeout(50);
        names = await page.evaluate(() => caches.keys());
      }
      const kept = await page.evaluate(async () => ({
        names: await caches.keys(),
        title: await (await (await caches.open('gridmere-next')).match('index.html')).text(),
      }));
      assert.match(kept.title, /<title>Gridmere 2<\/title>/);
      assert.ok(kept.names.some((name) => name.startsWith('gridmere-ostn15-')), kept.names.join());
      // The page says so, and Reload shows the new version.
      await page.getByRole('status').filter({ hasText: 'A new version is ready' }).waitFor();
      await page.getByRole('button', { name: 'Reload' }).click();
      await page.waitForSelector('html[data-ready="true"]');
      assert.equal(await page.title(), 'Gridmere 2');
      assert.ok(await page.getByText('A new version is ready').isHidden());

      // OSTN15 still converts with no network.
      await context.setOffline(true);
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      assert.equal((await outcome(page)).dms,
                   runCli(['--transform', 'ostn15', 'to-latlong', 'TG 51409 13177']).text);
    } finally {
      await context.close();
      await own.close();
      await rm(dir, { recursive: true, force: true });
    }
  });

  test('at 360 x 640 nothing scrolls sideways and every target is a thumb\'s size', async () => {
    const { context, page } = await openPage(browser, server.url);
    await page.getByLabel('Grid reference').fill('HP 40000 12000');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    // The longest reference stays inside the result's box.
    const ref = await page.locator('#result-ref').evaluate((node) => {
      const range = document.createRange();
      range.selectNodeContents(node);
      return range.getBoundingClientRect().right;
    });
    const panel = await page.locator('#result').boundingBox();
    assert.ok(ref <= panel.x + panel.width, `reference ends at ${ref}, its box at ${panel.x + panel.width}`);
    const targets = page.locator('button:visible, input[type=text], fieldset label');
    for (let i = 0; i < (await targets.count()); ++i) {
      const box = await targets.nth(i).boundingBox();
      assert.ok(box.height >= 44 && box.width >= 44, `target ${i}: ${box.width} x ${box.height}`);
    }
    await context.close();
  });

  test('text at 200 % reflows without sideways scrolling, and the result comes into view', async () => {
    // The larger text as a style of the test's own, which the page's policy would refuse.
    const { context, page } = await openPage(browser, server.url, { bypassCSP: true });
    await page.addStyleTag({ content: 'html { font-size: 200% !important; }' });
    await page.getByLabel('Grid reference').fill('HP 40000 12000');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    // The values break between their words, never one letter a line: the reference takes
    // at most its three words' lines, each angle of a position stays whole.
    const lines = (selector) => page.locator(selector).evaluate((node) => {
      const range = document.createRange();
      range.selectNodeContents(node);
      return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
    });
    assert.ok(await lines('#result-ref') <= 3, `the reference on ${await lines('#result-ref')} lines`);
    assert.ok(await lines('#result-dms') <= 4, `a position on ${await lines('#result-dms')} lines`);
    await context.close();

    // At 320 px, at 200 % too, no legend is wider than the screen, and no hemisphere
    // letter is left on a line of its own.
    for (const size of ['100%', '200%']) {
      const narrow = await openPage(browser, server.url, { bypassCSP: true,
                                                           viewport: { width: 320, height: 640 } });
      await narrow.page.addStyleTag({ content: `html { font-size: ${size} !important; }` });
      await narrow.page.getByLabel('Grid reference').fill('TG 51409 13177');
      await narrow.page.getByRole('button', { name: 'to lat long' }).click();
      await narrow.page.locator('#result-ref', { hasText: 'TG' }).waitFor();
      const widest = await narrow.page.evaluate(() => Math.max(...[...document.querySelectorAll('legend')]
        .map((legend) => legend.getBoundingClientRect().right)));
      assert.ok(widest <= 320, `${size}: a legend reaches ${widest} px`);
      assert.ok(await narrow.page.evaluate(() => document.documentElement.scrollWidth <= 320), size);
      const text = await narrow.page.locator('#result-dms').evaluate((node) => {
        const range = document.createRange();
        const rows = new Map();
        for (let i = 0; i < node.textContent.length; ++i) {
          range.setStart(node.firstChild, i);
          range.setEnd(node.firstChild, i + 1);
          const top = Math.round(range.getBoundingClientRect().top);
          rows.set(top, (rows.get(top) ?? '') + node.textContent[i]);
        }
        return [...rows.values()];
      });
      assert.ok(text.every((row) => !/^[NSEW]$/.test(row.replace(/[\s\u200b\u2060]/g, ''))),
                `${size}: ${text.join(' / ')}`);
      await narrow.context.close();
    }

    // Landscape, and upright with the keyboard taking the lower half, converted from the
    // keyboard: the result is on the screen.
    for (const viewport of [{ width: 640, height: 360 }, { width: 360, height: 330 }]) {
      const opened = await openPage(browser, server.url, { viewport, hasTouch: true, isMobile: true });
      await opened.page.getByLabel('Latitude').fill('51.5007');
      await opened.page.getByLabel('Longitude').fill('-0.1246');
      await opened.page.getByLabel('Longitude').press('Enter');
      const box = await opened.page.locator('#result-ref').boundingBox();
      assert.ok(box.y >= 0 && box.y + box.height <= viewport.height,
                `${viewport.width} x ${viewport.height}: the reference at ${box.y}`);
      await opened.context.close();
    }
  });

  test('installs as an app, and its policy lets in nothing but its own files', async () => {
    const { context, page } = await openPage(browser, server.url);
    const manifest = await (await page.request.get(`${server.url}manifest.webmanifest`)).json();
    assert.equal(manifest.id, './');
    assert.match(manifest.description, /MIT licence/);
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) {
      assert.ok(sizes.includes(wanted), wanted);
    }
    for (const { src } of [...manifest.icons, ...manifest.screenshots]) {
      assert.equal((await page.request.get(`${server.url}${src}`)).status(), 200, src);
    }
    assert.equal(await page.locator('link[rel="apple-touch-icon"]').getAttribute('href'),
                 'apple-touch-icon.png');
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]')
        .getAttribute('content');
    assert.match(policy, /default-src 'self'/);

    // Nothing the page does breaks its own policy, and what is not its own is refused.
    await page.evaluate(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (event) => {
        window.violations.push(event.violatedDirective);
      });
    });
    await page.getByRole('radio', { name: 'OSTN15' }).check();
    await page.getByLabel('Grid reference').fill('TG 51409 13177');
    await page.getByRole('button', { name: 'to lat long' }).click();
    assert.equal((await outcome(page)).error, undefined);
    assert.deepEqual(await page.evaluate(() => window.violations), []);
    const foreign = await page.evaluate(() => fetch('https://example.org/').then(() => 'fetched',
                                                                             () => 'refused'));
    assert.equal(foreign, 'refused');
    await context.close();
  });

  test('axe finds no violation, light or dark, with a result, the recent list and the map', async () => {
    const axe = join(process.cwd(), 'node_modules', 'axe-core', 'axe.min.js');
    for (const colorScheme of ['light', 'dark']) {
      // axe's own script as the test's, which the page's policy would refuse.
      const { context, page } = await openPage(browser, server.url, { bypassCSP: true, colorScheme });
      await page.getByLabel('Grid reference').fill('TG 51409 13177');
      await page.getByRole('button', { name: 'to lat long' }).click();
      await page.getByRole('img', { name: /^Map: TG 51409 13177 marked/ }).waitFor();
      await page.addScriptTag({ path: axe });
      const violations = await page.evaluate(async () => (await window.axe.run()).violations
          .map((violation) => `${violation.id}: ${violation.nodes.map((n) => n.target).join(' ')}`));
      assert.deepEqual(violations, [], colorScheme);
      await context.close();
    }
  });

  test('light and dark follow the system', async () => {
    const background = async (colorScheme) => {
      const { context, page } = await openPage(browser, server.url, { colorScheme });
      const colour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      await context.close();
      return colour;
    };
    assert.equal(await background('light'), 'rgb(255, 255, 255)');
    assert.equal(await background('dark'), 'rgb(18, 21, 18)');
  });
});
