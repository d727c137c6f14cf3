#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes data/land/land.bin: for every cell of a raster over the British Isles and the
// coasts across the sea from them, the country of the nearest land within 5 km and the
// country of the nearest land within 12 nautical miles, from Natural Earth's admin-0
// countries at 1:10m (npm world-atlas, public domain), and the vertical datum that holds
// there for OSGM15's heights. The library reads the file to know where each grid and
// datum holds (src/geodesy/land.h). The layout is in data/land/README.md.
//   node scripts/pack-land.mjs NODE_MODULES OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [modules, output] = process.argv.slice(2).map((path) => resolve(path));
const require = createRequire(import.meta.url);
const topojson = require(join(modules, 'topojson-client'));
const atlas = JSON.parse(readFileSync(join(modules, 'world-atlas', 'countries-10m.json'), 'utf8'));

// The raster: cell centres at south + (row + 1/2) step, west + (col + 1/2) step, in
// arc-seconds; a cell is about 0.9 km north-south and 0.9 to 1.1 km east-west.
const kSouth = 49 * 3600;
const kWest = -11.5 * 3600;
const kLatStep = 30;
const kLonStep = 60;
const kRows = (12.6 * 3600) / kLatStep;
const kCols = (16.2 * 3600) / kLonStep;
const kNearKm = 5;
const kCoastKm = 2;  // OSGM15's island datums reach this far out; beyond is ODN Offshore
const kWatersKm = 22.224;  // 12 nautical miles, the territorial sea
const kEarthKm = 6371.0088;

// The countries' codes, as src/geodesy/land.h numbers them. Northern Ireland is the
// United Kingdom's land on the island of Ireland.
const kCodes = new Map([
  ['United Kingdom', 1], ['Isle of Man', 2], ['Ireland', 4], ['France', 5], ['Belgium', 6],
  ['Netherlands', 7], ['Norway', 8], ['Jersey', 9], ['Guernsey', 10], ['Faeroe Is.', 11],
]);
const kNorthernIreland = 3;
const onIrishIsland = (ring) =>
  ring.every(([lon, lat]) => lon > -8.3 && lon < -5.35 && lat > 53.9 && lat < 55.45);

// The vertical datums, by the Ordnance Survey's flags for them.
const kOdn = 1;
const kStMarys = 2;
const kDouglas = 3;
const kStornoway = 4;
const kLerwick = 6;
const kOrkney = 7;
const kMalinHead = 13;
const kBelfast = 14;
const kOdnOffshore = 15;

// The datum of a piece of land of the country code, from where it lies (its first ring's
// mean vertex): the island groups of Great Britain that have their own, and the small
// islands whose old datums ODN Offshore replaced (St Kilda, Flannan, Sule Skerry, North
// Rona, Sula Sgeir, Fair Isle, Foula). Foreign land has none.
function datumOf(code, ring) {
  if (code === 2) {
    return kDouglas;
  }
  if (code === kNorthernIreland) {
    return kBelfast;
  }
  if (code === 4) {
    return kMalinHead;
  }
  if (code !== 1) {
    return 0;
  }
  const lon = ring.reduce((sum, [x]) => sum + x, 0) / ring.length;
  const lat = ring.reduce((sum, [, y]) => sum + y, 0) / ring.length;
  const inBox = (south, north, west, east) => lat > south && lat < north && lon > west && lon < east;
  if (lon < -8.2 || (lat > 58.2 && lon < -7.3) || (lat > 58.85 && lon < -3.6) ||
      inBox(59.45, 59.6, -1.75, -1.5) || inBox(60.05, 60.2, -2.2, -1.95)) {
    return kOdnOffshore;
  }
  if (lat < 50.1 && lon < -6.0) {
    return kStMarys;
  }
  if (inBox(58.72, 59.42, -3.5, -2.3)) {
    return kOrkney;
  }
  if (lat > 59.8) {
    return kLerwick;
  }
  // West of a line along the Minch, from the Butt of Lewis to beyond Barra Head.
  if (lat > 56.7 && lat < 58.7 && lon < -5.9 - (58.6 - lat) * (1.3 / 1.9)) {
    return kStornoway;
  }
  return kOdn;
}

const land = new Uint8Array(kRows * kCols);
const landDatum = new Uint8Array(kRows * kCols);
const rowOf = (lat) => Math.floor((lat * 3600 - kSouth) / kLatStep);
const colOf = (lon) => Math.floor((lon * 3600 - kWest) / kLonStep);

// Fills the cells whose centres lie inside the polygon (rings, even-odd) with code and
// datum, and the cells holding any of its vertices, so that no island smaller than a cell
// is lost.
function fillPolygon(rings, code, datum) {
  const edges = [];
  for (const ring of rings) {
    for (let i = 0; i + 1 < ring.length; ++i) {
      edges.push([ring[i], ring[i + 1]]);
      const row = rowOf(ring[i][1]);
      const col = colOf(ring[i][0]);
      if (row >= 0 && row < kRows && col >= 0 && col < kCols) {
        land[row * kCols + col] = code;
        landDatum[row * kCols + col] = datum;
      }
    }
  }
  for (let row = 0; row < kRows; ++row) {
    const lat = (kSouth + (row + 0.5) * kLatStep) / 3600;
    const crossings = [];
    for (const [a, b] of edges) {
      if ((a[1] <= lat) !== (b[1] <= lat)) {
        crossings.push(a[0] + ((lat - a[1]) * (b[0] - a[0])) / (b[1] - a[1]));
      }
    }
    crossings.sort((x, y) => x - y);
    for (let i = 0; i + 1 < crossings.length; i += 2) {
      const first = Math.max(0, Math.ceil((crossings[i] * 3600 - kWest) / kLonStep - 0.5));
      const last = Math.min(kCols - 1, Math.floor((crossings[i + 1] * 3600 - kWest) / kLonStep - 0.5));
      for (let col = first; col <= last; ++col) {
        land[row * kCols + col] = code;
        landDatum[row * kCols + col] = datum;
      }
    }
  }
}

for (const country of topojson.feature(atlas, atlas.objects.countries).features) {
  const code = kCodes.get(country.properties.name);
  if (code === undefined) {
    continue;
  }
  const polygons =
    country.geometry.type === 'Polygon' ? [country.geometry.coordinates] : country.geometry.coordinates;
  for (const rings of polygons) {
    const own = code === 1 && onIrishIsland(rings[0]) ? kNorthernIreland : code;
    fillPolygon(rings, own, datumOf(own, rings[0]));
  }
}

// Nearest land by stamping a disc of kWatersKm around every land cell on a coast (one
// with a cell of sea beside it); cells of land are their own nearest. Ties go to the
// smaller code, so that the file is the same on every run.
const best = new Float64Array(kRows * kCols).fill(Infinity);
const nearest = new Uint8Array(kRows * kCols);
const nearestDatum = new Uint8Array(kRows * kCols);
const radians = Math.PI / 180;
const kmNorth = (kLatStep / 3600) * radians * kEarthKm;
for (let row = 0; row < kRows; ++row) {
  for (let col = 0; col < kCols; ++col) {
    const code = land[row * kCols + col];
    if (code === 0) {
      continue;
    }
    const datum = landDatum[row * kCols + col];
    best[row * kCols + col] = 0;
    nearest[row * kCols + col] = code;
    nearestDatum[row * kCols + col] = datum;
    const coast = [[-1, 0], [1, 0], [0, -1], [0, 1]].some(([dr, dc]) => {
      const r = row + dr;
      const c = col + dc;
      return r >= 0 && r < kRows && c >= 0 && c < kCols && land[r * kCols + c] === 0;
    });
    if (!coast) {
      continue;
    }
    const reachRows = Math.ceil(kWatersKm / kmNorth) + 1;
    for (let r = Math.max(0, row - reachRows); r <= Math.min(kRows - 1, row + reachRows); ++r) {
      const midLat = ((kSouth + ((row + r) / 2 + 0.5) * kLatStep) / 3600) * radians;
      const kmEast = (kLonStep / 3600) * radians * kEarthKm * Math.cos(midLat);
      const reachCols = Math.ceil(kWatersKm / kmEast) + 1;
      for (let c = Math.max(0, col - reachCols); c <= Math.min(kCols - 1, col + reachCols); ++c) {
        const i = r * kCols + c;
        if (land[i] !== 0) {
          continue;
        }
        const km = Math.hypot((r - row) * kmNorth, (c - col) * kmEast);
        if (km <= kWatersKm && (km < best[i] || (km === best[i] && code < nearest[i]))) {
          best[i] = km;
          nearest[i] = code;
          nearestDatum[i] = datum;
        }
      }
    }
  }
}

// A cell's height datum: that of the nearest land within kCoastKm; beyond, ODN Offshore
// in Great Britain's and the Isle of Man's waters and the open sea, and elsewhere the
// nearest country's own (Ireland's; none for another foreign country's waters).
function heightDatum(i) {
  if (best[i] <= kCoastKm || (nearest[i] !== 0 && nearest[i] !== 1 && nearest[i] !== 2)) {
    return nearestDatum[i];
  }
  return kOdnOffshore;
}

// Each cell's two bytes: the nearest land within kNearKm in the low four bits of the
// first, within kWatersKm in its high four (0 for none); the height datum in the second.
// Rows are written as runs of equal pairs.
const starts = [];
const values = [];
const datums = [];
const rowStart = [];
for (let row = 0; row < kRows; ++row) {
  rowStart.push(starts.length);
  let previous = -1;
  for (let col = 0; col < kCols; ++col) {
    const i = row * kCols + col;
    const near = best[i] <= kNearKm ? nearest[i] : 0;
    const byte = near | (nearest[i] << 4);
    const datum = heightDatum(i);
    if (byte * 256 + datum !== previous) {
      starts.push(col);
      values.push(byte);
      datums.push(datum);
      previous = byte * 256 + datum;
    }
  }
}
rowStart.push(starts.length);

const header = 28;
const size = header + 4 * rowStart.length + 2 * starts.length + values.length + datums.length;
const out = Buffer.alloc(size);
out.write('GMLAND02', 0, 'ascii');
out.writeInt32LE(kSouth, 8);
out.writeInt32LE(kWest, 12);
out.writeUInt16LE(kLatStep, 16);
out.writeUInt16LE(kLonStep, 18);
out.writeUInt16LE(kRows, 20);
out.writeUInt16LE(kCols, 22);
out.writeUInt32LE(starts.length, 24);
let offset = header;
for (const value of rowStart) {
  out.writeUInt32LE(value, offset);
  offset += 4;
}
for (const value of starts) {
  out.writeUInt16LE(value, offset);
  offset += 2;
}
for (const value of [...values, ...datums]) {
  out.writeUInt8(value, offset);
  offset += 1;
}
writeFileSync(output, out);
