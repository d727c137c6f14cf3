#!/usr/bin/env node
// Writes data/land/land.bin: for every cell of a raster over the British Isles and the
// coasts across the sea from them, the country of the nearest land within 5 km and the
// country of the nearest land within 12 nautical miles, from Natural Earth's admin-0
// countries at 1:10m (npm world-atlas, public domain). The library reads the file to
// know where each grid holds (src/geodesy/land.h). The layout is in data/land/README.md.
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

const land = new Uint8Array(kRows * kCols);
const rowOf = (lat) => Math.floor((lat * 3600 - kSouth) / kLatStep);
const colOf = (lon) => Math.floor((lon * 3600 - kWest) / kLonStep);

// Fills the cells whose centres lie inside the polygon (rings, even-odd) with code, and
// the cells holding any of its vertices, so that no island smaller than a cell is lost.
function fillPolygon(rings, code) {
  const edges = [];
  for (const ring of rings) {
    for (let i = 0; i + 1 < ring.length; ++i) {
      edges.push([ring[i], ring[i + 1]]);
      const row = rowOf(ring[i][1]);
      const col = colOf(ring[i][0]);
      if (row >= 0 && row < kRows && col >= 0 && col < kCols) {
        land[row * kCols + col] = code;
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
    fillPolygon(rings, code === 1 && onIrishIsland(rings[0]) ? kNorthernIreland : code);
  }
}

// Nearest land by stamping a disc of kWatersKm around every land cell on a coast (one
// with a cell of sea beside it); cells of land are their own nearest. Ties go to the
// smaller code, so that the file is the same on every run.
const best = new Float64Array(kRows * kCols).fill(Infinity);
const nearest = new Uint8Array(kRows * kCols);
const radians = Math.PI / 180;
const kmNorth = (kLatStep / 3600) * radians * kEarthKm;
for (let row = 0; row < kRows; ++row) {
  for (let col = 0; col < kCols; ++col) {
    const code = land[row * kCols + col];
    if (code === 0) {
      continue;
    }
    best[row * kCols + col] = 0;
    nearest[row * kCols + col] = code;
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
        }
      }
    }
  }
}

// Each cell's byte: the nearest land within kNearKm in the low four bits, within
// kWatersKm in the high four; 0 for none. Rows are written as runs of equal bytes.
const starts = [];
const values = [];
const rowStart = [];
for (let row = 0; row < kRows; ++row) {
  rowStart.push(starts.length);
  let previous = -1;
  for (let col = 0; col < kCols; ++col) {
    const i = row * kCols + col;
    const near = best[i] <= kNearKm ? nearest[i] : 0;
    const byte = near | (nearest[i] << 4);
    if (byte !== previous) {
      starts.push(col);
      values.push(byte);
      previous = byte;
    }
  }
}
rowStart.push(starts.length);

const header = 28;
const size = header + 4 * rowStart.length + 2 * starts.length + values.length;
const out = Buffer.alloc(size);
out.write('GMLAND01', 0, 'ascii');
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
for (const value of values) {
  out.writeUInt8(value, offset);
  offset += 1;
}
writeFileSync(output, out);
