// SPDX-License-Identifier: MIT
// The page's map: the land on the National Grid (coastline.js, made at build time from
// Natural Earth through the program's own projection), the 100 km squares with their
// letters, finer lines as it zooms in down to one 10 km square with its 1 km lines,
// and the result's position marked with its square. Drawn in grid metres: x is the
// easting, y the distance south of the grid's north edge. Texts of the grid (letters,
// references) come from the page's core, through the functions createMap is given.
import { kUnit, land } from './coastline.js';

const kEast = 700000;
const kNorth = 1300000;
// The closest view: one 10 km square with a margin.
const kSquare = 10000;
const kClosest = 11000;
const kSvg = 'http://www.w3.org/2000/svg';
// Lines of each spacing are drawn where they stand at least this far apart (CSS px).
const kLineGap = 8;
// The lines' numbers stand at least this far apart (CSS px).
const kNumberGap = 24;
// The finest reference a tap gives has squares at least this wide (CSS px).
const kTapSquare = 2;

// A new SVG element with its attributes, appended to parent when one is given.
function node(name, attributes = {}, parent = null) {
  const made = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) {
    made.setAttribute(key, value);
  }
  parent?.append(made);
  return made;
}

// A button that is disabled while it has the focus hands it on to other.
function setEnabled(button, enabled, other) {
  if (!enabled && document.activeElement === button) {
    other.focus();
  }
  button.disabled = !enabled;
}

// Draws the map into svg (role img) with its zoom buttons. squareName(easting,
// northing, digits) gives the reference of the square of digits holding a grid point,
// or null off the grid; onTap(easting, northing, digits) converts a tapped point.
// Returns mark(easting, northing, digits, reference, centre) and unmark() for the result's
// position, and setTarget({ easting, northing, reference } or null) for the target's.
export function createMap({ svg, zoomIn, zoomOut, squareName, onTap }) {
  node('rect', { class: 'sea', x: 0, y: 0, width: kEast, height: kNorth }, svg);
  node('path', { class: 'land', d: land, 'fill-rule': 'evenodd', transform: `scale(${kUnit})`,
                 'vector-effect': 'non-scaling-stroke' }, svg);
  const tint = node('rect', { class: 'square', visibility: 'hidden' }, svg);
  const lines = [100000, 10000, 1000].map((spacing) => ({
    spacing,
    path: node('path', { class: `lines lines-${spacing / 1000}`,
                         'vector-effect': 'non-scaling-stroke' }, svg),
  }));
  const texts = node('g', { class: 'texts' }, svg);
  const outline = node('rect', { class: 'outline', 'vector-effect': 'non-scaling-stroke',
                                 visibility: 'hidden' }, svg);
  const way = node('line', { class: 'way', 'vector-effect': 'non-scaling-stroke',
                             visibility: 'hidden' }, svg);
  const goal = node('circle', { class: 'goal', 'vector-effect': 'non-scaling-stroke',
                                visibility: 'hidden' }, svg);
  const marker = node('circle', { class: 'marker', 'vector-effect': 'non-scaling-stroke',
                                  visibility: 'hidden' }, svg);
  const cross = node('path', { class: 'cross', 'vector-effect': 'non-scaling-stroke' }, svg);

  // The letters of every 100 km square, from the core.
  const letters = [];
  for (let column = 0; column < kEast / 100000; ++column) {
    letters.push([]);
    for (let row = 0; row < kNorth / 100000; ++row) {
      letters[column].push(squareName(column * 100000 + 50000, row * 100000 + 50000, 0));
    }
  }

  const view = { x: kEast / 2, y: kNorth / 2, across: 0 };
  // The view as last drawn, which a tap lands on while a new one waits for its frame.
  const drawn = { ...view };
  let marked = null;  // { easting, northing, digits, reference }
  let target = null;  // { easting, northing, reference }
  let frame = 0;

  // The map's drawing area in CSS px, inside its border, as last laid out: read when the
  // resize observer reports it, where it costs no layout, so that marking the map in the
  // middle of the page's changes does not force one.
  const measure = () => {
    const width = svg.clientWidth;
    const height = svg.clientHeight;
    return width > 0 && height > 0 ? { width, height } : { width: 400, height: 500 };
  };
  let size = null;
  const box = () => size ?? measure();
  // Metres across the whole grid in view, and per CSS pixel now.
  const widest = () => {
    const { width, height } = box();
    return Math.max(kEast, (kNorth * width) / height) * 1.04;
  };
  const perPixel = () => view.across / box().width;
  const closest = () => view.across <= kClosest * 1.0001;
  const farthest = () => view.across >= widest() * 0.9999;

  function clampView() {
    view.across = Math.min(widest(), Math.max(kClosest, view.across));
    view.x = Math.min(kEast, Math.max(0, view.x));
    view.y = Math.min(kNorth, Math.max(0, view.y));
  }

  // The point (metres) under a point of the page (CSS px), as the map is drawn.
  function pointAt(clientX, clientY) {
    const rect = svg.getBoundingClientRect();
    const { width, height } = box();
    const metres = drawn.across / width;
    return { x: drawn.x + (clientX - rect.left - svg.clientLeft - width / 2) * metres,
             y: drawn.y + (clientY - rect.top - svg.clientTop - height / 2) * metres };
  }

  // Zooms by factor (above 1: in), the point about (metres) staying where it is on the
  // screen; at the closest view, with snap, the 10 km square that holds about fills it.
  function zoom(factor, about, snap = false) {
    const before = view.across;
    view.across = Math.min(widest(), Math.max(kClosest, before / factor));
    if (snap && closest() && about.x >= 0 && about.x < kEast && about.y > 0 && about.y <= kNorth) {
      view.x = Math.floor(about.x / kSquare) * kSquare + kSquare / 2;
      view.y = kNorth - (Math.floor((kNorth - about.y) / kSquare) * kSquare + kSquare / 2);
    } else {
      view.x = about.x + ((view.x - about.x) * view.across) / before;
      view.y = about.y + ((view.y - about.y) * view.across) / before;
    }
    draw();
  }

  // Whether the point (metres) is in view.
  function inView(x, y) {
    const { width, height } = box();
    const metres = perPixel();
    return Math.abs(x - view.x) < (width * metres) / 2 && Math.abs(y - view.y) < (height * metres) / 2;
  }

  // The point a zoom by button or key keeps in place: the marked position when it is in
  // view, else the middle of the view.
  function zoomCentre() {
    if (marked !== null && inView(marked.easting, kNorth - marked.northing)) {
      return { x: marked.easting, y: kNorth - marked.northing };
    }
    return { x: view.x, y: view.y };
  }

  function pan(dx, dy) {
    view.x += dx;
    view.y += dy;
    draw();
  }

  // Digits of the finest reference whose squares are at least kTapSquare px wide, as
  // the map is drawn.
  function tapDigits() {
    const metres = (drawn.across / box().width) * kTapSquare;
    let digits = 0;
    while (digits < 8 && 10 ** (5 - (digits + 2) / 2) >= metres) {
      digits += 2;
    }
    return digits;
  }

  function tapAt({ x, y }) {
    onTap(x, kNorth - y, tapDigits());
  }

  // A text at (x, y) in CSS px from the view's top left, size px high: the texts are
  // drawn in pixels, as a browser caps font sizes far below the grid's metres.
  function text(content, x, y, size, className) {
    const made = node('text', { x, y, 'font-size': size, class: className }, texts);
    made.textContent = content;
  }

  function showWhole() {
    view.across = widest();
    view.x = kEast / 2;
    view.y = kNorth / 2;
    draw();
  }

  // What a screen reader is told the map shows, finest the spacing of its finest lines.
  function describe(finest) {
    const shown = (marked === null ? 'Map of the National Grid'
                                   : `Map: ${marked.reference} marked in square ${marked.reference.slice(0, 2)}`) +
                  (target === null ? '' : `, the way to ${target.reference}`);
    const northing = kNorth - view.y;
    let seen;
    if (closest()) {
      const square = squareName(view.x, northing, 2);
      seen = square === null ? 'one 10 km square' : `the 10 km square ${square} with its 1 km lines`;
    } else if (farthest()) {
      seen = 'the whole grid with its 100 km squares';
    } else {
      const centre = squareName(view.x, northing, 4);
      seen = `${Math.round(view.across / 1000)} km across${centre === null ? '' : ` around ${centre}`}, ` +
             `${finest / 1000} km lines`;
    }
    svg.setAttribute('aria-label', `${shown}; ${seen}`);
  }

  // The grid's lines within the view, each spacing drawn while its lines are far enough
  // apart, and the squares' letters and the lines' numbers.
  function drawView(left, top, right, bottom, metres, finest) {
    texts.setAttribute('transform', `translate(${left} ${top}) scale(${metres})`);
    const px = (x, y) => [(x - left) / metres, (y - top) / metres];
    texts.replaceChildren();
    for (const { spacing, path } of lines) {
      if (spacing / metres < kLineGap) {
        path.setAttribute('d', '');
        continue;
      }
      const x0 = Math.max(0, left);
      const x1 = Math.min(kEast, right);
      const y0 = Math.max(0, top);
      const y1 = Math.min(kNorth, bottom);
      let d = '';
      for (let x = Math.ceil(x0 / spacing) * spacing; x <= x1; x += spacing) {
        d += `M${x} ${y0}V${y1}`;
      }
      for (let y = Math.ceil(y0 / spacing) * spacing; y <= y1; y += spacing) {
        d += `M${x0} ${y}H${x1}`;
      }
      path.setAttribute('d', d);
    }

    // Each 100 km square's letters in the middle of what is in view of it, or, where
    // that is the middle of the view, by its lower right corner, clear of the cross.
    const [middleX, middleY] = px(view.x, view.y);
    for (let column = 0; column < letters.length; ++column) {
      for (let row = 0; row < letters[column].length; ++row) {
        const x0 = Math.max(column * 100000, left);
        const x1 = Math.min((column + 1) * 100000, right);
        const y0 = Math.max(kNorth - (row + 1) * 100000, top);
        const y1 = Math.min(kNorth - row * 100000, bottom);
        const wide = (x1 - x0) / metres;
        if (letters[column][row] !== null && wide >= 20 && (y1 - y0) / metres >= 12) {
          const size = Math.min(16, Math.max(8, wide / 3));
          let [x, y] = px((x0 + x1) / 2, (y0 + y1) / 2);
          if (Math.abs(x - middleX) < 2 * size && Math.abs(y - middleY) < 2 * size) {
            [x, y] = px(x1, y1);
            x -= 1.5 * size;
            y -= size;
          }
          text(letters[column][row], x, y, size, 'letters');
        }
      }
    }

    // The finest lines' numbers (kilometres within their 100 km square) along the top
    // and the left, as on a paper map, once they are finer than the squares: every
    // line's, or every 2nd, 5th or 10th where they would crowd.
    if (finest < 100000) {
      const step = [1, 2, 5, 10].map((every) => every * finest)
                       .find((spacing) => spacing / metres >= kNumberGap) ?? 10 * finest;
      const kilometres = (metresFromEdge) => String((metresFromEdge / 1000) % 100).padStart(2, '0');
      for (let x = Math.ceil(Math.max(0, left) / step) * step; x <= Math.min(kEast, right);
           x += step) {
        text(kilometres(x), px(x, top)[0] + 2, 13, 11, 'number');
      }
      for (let y = Math.ceil(Math.max(0, top) / step) * step; y <= Math.min(kNorth, bottom);
           y += step) {
        text(kilometres(kNorth - y), 2, px(left, y)[1] - 2, 11, 'number');
      }
    }
  }

  function drawNow() {
    frame = 0;
    clampView();
    Object.assign(drawn, view);
    const metres = perPixel();
    const tall = box().height * metres;
    const left = view.x - view.across / 2;
    const top = view.y - tall / 2;
    const right = left + view.across;
    const bottom = top + tall;
    // The view's lines and texts are drawn again only when the view moves: a mark or a
    // target alone changes their few shapes, and the map is not laid out anew.
    const viewBox = `${left} ${top} ${view.across} ${tall}`;
    const moved = viewBox !== svg.getAttribute('viewBox');
    const finest = lines.reduce((fine, { spacing }) => (spacing / metres < kLineGap ? fine : spacing),
                                100000);
    if (moved) {
      svg.setAttribute('viewBox', viewBox);
      drawView(left, top, right, bottom, metres, finest);
    }

    // The position with the 100 km square it lies in and its reference's own square.
    const showMark = marked !== null;
    marker.setAttribute('visibility', showMark ? 'visible' : 'hidden');
    outline.setAttribute('visibility', 'hidden');
    // The 100 km square stands out while it is smaller than the view.
    tint.setAttribute('visibility', showMark && 100000 / view.across < 0.8 ? 'visible' : 'hidden');
    if (showMark) {
      const { easting, northing, digits } = marked;
      marker.setAttribute('cx', easting);
      marker.setAttribute('cy', kNorth - northing);
      marker.setAttribute('r', 6 * metres);
      const corner = (value, size) => Math.floor(value / size) * size;
      tint.setAttribute('x', corner(easting, 100000));
      tint.setAttribute('y', kNorth - corner(northing, 100000) - 100000);
      tint.setAttribute('width', 100000);
      tint.setAttribute('height', 100000);
      const size = 10 ** (5 - digits / 2);
      outline.setAttribute('visibility', size / metres >= 6 && digits > 0 ? 'visible' : 'hidden');
      outline.setAttribute('x', corner(easting, size));
      outline.setAttribute('y', kNorth - corner(northing, size) - size);
      outline.setAttribute('width', size);
      outline.setAttribute('height', size);
    }

    // The target, a ring, and the way to it from the position.
    goal.setAttribute('visibility', target === null ? 'hidden' : 'visible');
    way.setAttribute('visibility', target !== null && showMark ? 'visible' : 'hidden');
    if (target !== null) {
      goal.setAttribute('cx', target.easting);
      goal.setAttribute('cy', kNorth - target.northing);
      goal.setAttribute('r', 7 * metres);
      if (showMark) {
        way.setAttribute('x1', marked.easting);
        way.setAttribute('y1', kNorth - marked.northing);
        way.setAttribute('x2', target.easting);
        way.setAttribute('y2', kNorth - target.northing);
      }
    }

    // The cross a key's Enter converts, at the middle.
    const arm = 10 * metres;
    cross.setAttribute('d', `M${view.x - arm} ${view.y}H${view.x + arm}M${view.x} ${view.y - arm}V${view.y + arm}`);

    describe(finest);
  }

  // Draws at the next frame, the zoom buttons set at once.
  function draw() {
    clampView();
    setEnabled(zoomIn, !closest(), zoomOut);
    setEnabled(zoomOut, !farthest(), zoomIn);
    svg.classList.toggle('zoomed', !farthest());
    frame ||= requestAnimationFrame(drawNow);
  }

  // Touch, pen and mouse: one pointer that moves pans, two pinch, one that lifts where
  // it went down taps.
  const pointers = new Map();
  let gesture = null;  // { moved, pinched, start: {x, y}, spread }
  const spread = () => {
    const [a, b] = [...pointers.values()];
    return { distance: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  };
  svg.addEventListener('pointerdown', (event) => {
    svg.setPointerCapture?.(event.pointerId);
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 1) {
      gesture = { moved: false, pinched: false, start: { x: event.clientX, y: event.clientY } };
    } else if (pointers.size === 2) {
      gesture.pinched = true;
      gesture.spread = spread();
    }
  });
  svg.addEventListener('pointermove', (event) => {
    const last = pointers.get(event.pointerId);
    if (last === undefined || gesture === null) {
      return;
    }
    const now = { x: event.clientX, y: event.clientY };
    pointers.set(event.pointerId, now);
    if (pointers.size >= 2) {
      const next = spread();
      const before = gesture.spread;
      if (before.distance > 0 && next.distance > 0) {
        const metres = perPixel();
        view.x -= (next.x - before.x) * metres;
        view.y -= (next.y - before.y) * metres;
        gesture.spread = next;
        zoom(next.distance / before.distance, pointAt(next.x, next.y));
      }
      return;
    }
    if (Math.hypot(now.x - gesture.start.x, now.y - gesture.start.y) > 6) {
      gesture.moved = true;
    }
    if (gesture.moved) {
      const metres = perPixel();
      pan((last.x - now.x) * metres, (last.y - now.y) * metres);
    }
  });
  const lift = (event, tapped) => {
    if (!pointers.delete(event.pointerId)) {
      return;
    }
    if (pointers.size === 0) {
      if (tapped && gesture !== null && !gesture.moved && !gesture.pinched) {
        tapAt(pointAt(event.clientX, event.clientY));
      }
      gesture = null;
    } else if (gesture !== null) {
      gesture.spread = pointers.size >= 2 ? spread() : gesture.spread;
    }
  };
  svg.addEventListener('pointerup', (event) => lift(event, true));
  svg.addEventListener('pointercancel', (event) => lift(event, false));
  svg.addEventListener('wheel', (event) => {
    event.preventDefault();
    zoom(2 ** (-event.deltaY / 300), pointAt(event.clientX, event.clientY));
  }, { passive: false });

  const kKeys = {
    '+': () => zoom(2, zoomCentre(), true),
    '=': () => zoom(2, zoomCentre(), true),
    '-': () => zoom(0.5, zoomCentre()),
    ArrowLeft: () => pan(-view.across / 4, 0),
    ArrowRight: () => pan(view.across / 4, 0),
    ArrowUp: () => pan(0, -view.across / 4),
    ArrowDown: () => pan(0, view.across / 4),
    Home: showWhole,
    Enter: () => tapAt(view),
    ' ': () => tapAt(view),
  };
  svg.addEventListener('keydown', (event) => {
    const action = kKeys[event.key];
    if (action !== undefined && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      action();
    }
  });
  zoomIn.addEventListener('click', () => zoom(2, zoomCentre(), true));
  zoomOut.addEventListener('click', () => zoom(0.5, zoomCentre()));
  // Drawn first when the observer first sees its size, then on every change of it.
  view.across = widest();
  new ResizeObserver(() => {
    size = measure();
    draw();
  }).observe(svg);

  return {
    // Marks the position (grid metres) with the square of its reference of digits,
    // bringing it into view when it is not; a followed position (centre) is brought to
    // the middle, at the zoom the walker chose.
    mark(easting, northing, digits, reference, centre = false) {
      marked = { easting, northing, digits, reference };
      if (centre || !inView(easting, kNorth - northing)) {
        view.x = easting;
        view.y = kNorth - northing;
      }
      draw();
    },
    // Marks the target (grid metres) and the way to it from the position; null takes
    // it away.
    setTarget(place) {
      target = place;
      draw();
    },
    unmark() {
      marked = null;
      draw();
    },
  };
}
