#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes the page's coastline.js: Natural Earth's land at 1:10m (npm world-atlas, public
// domain) on the National Grid, as one SVG path. Each ring is cut to a box around the
// grid in degrees, projected through the program's own Helmert transformation and
// transverse Mercator (projection.cpp, built for node), cut at the grid's edges,
// simplified and written in whole units of kUnit metres, y growing southwards from the
// grid's north edge.
//   node build_coastline.mjs NODE_MODULES PROJECTION_MODULE OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [modules, projectionModule, output] = process.argv.slice(2).map((path) => resolve(path));
const require = createRequire(import.meta.url);
const topojson = require(join(modules, 'topojson-client'));
const createProjection = require(projectionModule);

// The grid: eastings 0 to 700 km, northings 0 to 1300 km.
const kEast = 700000;
const kNorth = 1300000;
// Degrees that hold the whole grid with room to spare.
const kBox = { west: -10.5, east: 4.5, south: 49.0, north: 62.0 };
// How far the drawn coast may stray from Natural Earth's, and the unit of the path's
// numbers: the data's own detail is coarser than either.
const kTolerance = 100;
const kUnit = 50;
// Islands smaller than this (square metres, once simplified) are left out.
const kSmallestArea = 4 * kTolerance * kTolerance;

// The ring (closed, without its last point repeated) cut to the half-plane where
// inside(point) holds, crossing points found by cross(a, b): one step of
// Sutherland-Hodgman.
function cutRing(ring, inside, cross) {
  const out = [];
  for (let i = 0; i < ring.length; ++i) {
    const current = ring[i];
    const previous = ring[(i + ring.length - 1) % ring.length];
    if (inside(current)) {
      if (!inside(previous)) {
        out.push(cross(previous, current));
      }
      out.push(current);
    } else if (inside(previous)) {
      out.push(cross(previous, current));
    }
  }
  return out;
}

// The ring cut to the rectangle [left, right] x [bottom, top] of its coordinates.
function cutToRectangle(ring, left, right, bottom, top) {
  const atX = (x) => (a, b) => [x, a[1] + ((b[1] - a[1]) * (x - a[0])) / (b[0] - a[0])];
  const atY = (y) => (a, b) => [a[0] + ((b[0] - a[0]) * (y - a[1])) / (b[1] - a[1]), y];
  let cut = cutRing(ring, (p) => p[0] >= left, atX(left));
  cut = cutRing(cut, (p) => p[0] <= right, atX(right));
  cut = cutRing(cut, (p) => p[1] >= bottom, atY(bottom));
  return cutRing(cut, (p) => p[1] <= top, atY(top));
}

// Distance of p from the line through a and b.
function offLine(p, a, b) {
  const dx = b[0] - a[0];
  const dy = b[1] - a[1];
  const length = Math.hypot(dx, dy);
  if (length === 0) {
    return Math.hypot(p[0] - a[0], p[1] - a[1]);
  }
  return Math.abs(dy * (p[0] - a[0]) - dx * (p[1] - a[1])) / length;
}

// The points of line first..last that Douglas-Peucker keeps at tolerance, last excluded.
function simplifyLine(points, first, last, tolerance, kept) {
  let farthest = -1;
  let distance = tolerance;
  for (let i = first + 1; i < last; ++i) {
    const d = offLine(points[i], points[first], points[last]);
    if (d > distance) {
      farthest = i;
      distance = d;
    }
  }
  if (farthest < 0) {
    kept.push(points[first]);
    return;
  }
  simplifyLine(points, first, farthest, tolerance, kept);
  simplifyLine(points, farthest, last, tolerance, kept);
}

// A closed ring simplified in two halves, split at the point farthest from its first.
function simplifyRing(ring, tolerance) {
  let split = 0;
  for (let i = 1; i < ring.length; ++i) {
    if (Math.hypot(ring[i][0] - ring[0][0], ring[i][1] - ring[0][1]) >
        Math.hypot(ring[split][0] - ring[0][0], ring[split][1] - ring[0][1])) {
      split = i;
    }
  }
  const closed = [...ring, ring[0]];
  const kept = [];
  simplifyLine(closed, 0, split, tolerance, kept);
  simplifyLine(closed, split, closed.length - 1, tolerance, kept);
  return kept;
}

function area(ring) {
  let twice = 0;
  for (let i = 0; i < ring.length; ++i) {
    const [x1, y1] = ring[i];
    const [x2, y2] = ring[(i + 1) % ring.length];
    twice += x1 * y2 - x2 * y1;
  }
  return Math.abs(twice) / 2;
}

// Rings of [longitude, latitude] to rings of [easting, northing] by the program's
// projection, in one call through the module's memory.
function project(projection, rings) {
  const count = rings.reduce((sum, ring) => sum + ring.length, 0);
  const pointer = projection._malloc(16 * count);
  let at = pointer / 8;
  for (const ring of rings) {
    for (const [longitude, latitude] of ring) {
      projection.HEAPF64[at++] = latitude;
      projection.HEAPF64[at++] = longitude;
    }
  }
  projection._gridmere_project(pointer, count);
  at = pointer / 8;
  const projected = rings.map((ring) => ring.map(() => {
    const point = [projection.HEAPF64[at], projection.HEAPF64[at + 1]];
    at += 2;
    return point;
  }));
  projection._free(pointer);
  return projected;
}

// The ring as path data: an absolute move, then relative lines in whole units.
function pathOf(ring) {
  const units = ring.map(([e, n]) => [Math.round(e / kUnit), Math.round((kNorth - n) / kUnit)]);
  const steps = [];
  for (let i = 1; i < units.length; ++i) {
    const dx = units[i][0] - units[i - 1][0];
    const dy = units[i][1] - units[i - 1][1];
    if (dx !== 0 || dy !== 0) {
      steps.push(`${dx}${dy < 0 ? '' : ' '}${dy}`);
    }
  }
  if (steps.length < 2) {
    return '';
  }
  const joined = steps.map((step, i) => (i > 0 && !step.startsWith('-') ? ` ${step}` : step));
  return `M${units[0][0]} ${units[0][1]}l${joined.join('')}z`;
}

const land = JSON.parse(readFileSync(join(modules, 'world-atlas', 'land-10m.json'), 'utf8'));
const geometry = topojson.feature(land, land.objects.land);
const polygons = geometry.features.flatMap((feature) =>
  feature.geometry.type === 'MultiPolygon' ? feature.geometry.coordinates
                                           : [feature.geometry.coordinates]);
const inBox = polygons.flat()
  .map((ring) => cutToRectangle(ring.slice(0, -1), kBox.west, kBox.east, kBox.south, kBox.north))
  .filter((ring) => ring.length >= 3);
const projection = await createProjection();
const rings = project(projection, inBox)
  .map((ring) => cutToRectangle(ring, 0, kEast, 0, kNorth))
  .filter((ring) => ring.length >= 3)
  .map((ring) => simplifyRing(ring, kTolerance))
  .filter((ring) => ring.length >= 3 && area(ring) >= kSmallestArea);
const path = rings.map(pathOf).join('');

writeFileSync(output, `// Generated by src/web/coastline/build_coastline.mjs from Natural Earth's land at
// 1:10m (public domain, by way of npm world-atlas). Do not edit.
// The land within the National Grid as SVG path data, fill rule evenodd: x is the
// easting and y the distance south of the grid's north edge, both in units of kUnit m.
export const kUnit = ${kUnit};
export const land = '${path}';
`);
