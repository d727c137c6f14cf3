// SPDX-License-Identifier: MIT
// The page's behaviour around the WebAssembly core: every conversion, message and text
// comes from the core (the library's value API, as gridmere-cli converts its lines);
// this script only moves texts between the page and the core, remembers the choices
// and follows the device's position.
const kTransformations = { helmert: 0, ostn15: 1 };
const kOstn15Data = 'ostn15.dat';
const kOsgm15Data = 'osgm15.dat';
const kChoices = ['notation', 'figures', 'transformation'];

const element = (id) => document.getElementById(id);
const refInput = element('grid-ref');
const latInput = element('latitude');
const lonInput = element('longitude');
const message = element('message');
const status = element('status');
// Where the message stands when it is about no field: after the forms.
const messageHome = message.previousElementSibling;

let core = null;
let map = null;  // the map (map.js), once it and the core are in
let way = null;  // the geodesic and the magnetic model (way.js), loaded when first needed
let ostn15Loaded = false;
let ostn15Loading = null;  // the one download of OSTN15's data while it runs
let osgm15Loaded = false;
let osgm15Loading = null;  // the one download of OSGM15's geoid while it runs
let watchId = null;
// What the result panel shows, for copying and sharing: the reference and the
// position in every notation.
let shown = null;
// The last typed conversion and the texts it read, run again when a choice it depends
// on changes, and the last fix while following.
let lastCommand = null;
let lastInputs = null;
let lastFix = null;
let lastFixTime = 0;
let ageTimer;
let lostMessage = '';  // while the last fix is lost, what the loss says
let announcedRef = '';  // the reference last announced
let announcedWay = null;  // the distance and grid bearing last announced to a target
let wakeLock = null;
let mapTarget = null;  // the target as the map marks it, or null
let magneticWay = null;  // the magnetic bearing to the target, degrees, or null
let heading = null;  // the phone's heading from magnetic north, degrees, or null
// Each command run gets the next number; one that finds a later number current when its
// data has come has been overtaken, and shows nothing.
let generation = 0;

function chosen(name) {
  return document.querySelector(`input[name="${name}"]:checked`).value;
}

// The device keeps the choices; a browser that refuses storage just forgets them.
function remember(name, value) {
  try {
    localStorage.setItem(`gridmere.${name}`, value);
  } catch {
    // nothing to do: the choice holds for this visit
  }
}

function recall(name) {
  try {
    return localStorage.getItem(`gridmere.${name}`);
  } catch {
    return null;
  }
}

// The message, next to the field it is about (null: about none), which is marked
// invalid and described by it; an empty text takes it back and unmarks every field.
function showMessage(text, field = null) {
  for (const input of [refInput, latInput, lonInput]) {
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }
  message.textContent = text;
  if (field !== null && text !== '') {
    field.setAttribute('aria-invalid', 'true');
    field.setAttribute('aria-describedby', 'message');
    (field.closest('.row') ?? field).after(message);
    // The person goes on where the fault is, not on the button that found it.
    if (document.activeElement?.tagName === 'BUTTON') {
      field.focus();
    }
  } else {
    messageHome.after(message);
  }
}

// Says text in the status region, shown and announced politely by screen readers.
function announce(text) {
  status.textContent = text;
}

// Announces a result, which is on the screen already, without showing it twice.
function announceResult(text) {
  element('announcement').textContent = text;
}

// Texts cross into the module as UTF-8, the library's own, through buffers of its
// memory kept between calls, one for each text of a call.
const buffers = [{ pointer: 0, capacity: 0 }, { pointer: 0, capacity: 0 }];

// Copies text into buffer number slot of the module's memory; returns its address and
// its length in bytes, the two arguments a text takes.
function put(slot, text) {
  const buffer = buffers[slot];
  const bytes = core.lengthBytesUTF8(text);
  if (bytes + 1 > buffer.capacity) {
    core._free(buffer.pointer);
    buffer.capacity = Math.max(256, bytes + 1);
    buffer.pointer = core._malloc(buffer.capacity);
  }
  core.stringToUTF8(text, buffer.pointer, buffer.capacity);
  return [buffer.pointer, bytes];
}

// The core's result (see bindings.h) as {gridRef, dms, dm, dec}, or {error} with the
// program's message.
function result(pointer) {
  const lines = core.UTF8ToString(pointer).split('\n');
  if (lines.length === 1) {
    return { error: lines[0] };
  }
  const [gridRef, dms, dm, dec, geo, metres, grid, height, datum, heightError, epoch] = lines;
  return { gridRef, dms, dm, dec, geo, metres, grid, height, datum, heightError, epoch };
}

function transformation() {
  return kTransformations[chosen('transformation')];
}

// The latitude and longitude texts, each read as one angle of its own axis, with
// transformation code (kTransformations).
export function toGridText(code, latitude, longitude, figures) {
  return result(core._gridmere_to_grid_text(code, figures, ...put(0, latitude),
                                            ...put(1, longitude)));
}

// The decimal year of a time (milliseconds since 1970), as a fix's epoch.
function decimalYear(time) {
  const year = new Date(time).getUTCFullYear();
  const start = Date.UTC(year, 0, 1);
  return year + (time - start) / (Date.UTC(year + 1, 0, 1) - start);
}

// The device's fix: WGS84 in signed degrees at its time, with its altitude above the
// ellipsoid where it has one and the geoid is loaded.
function toGridOf({ coords, timestamp }, figures) {
  const altitude = typeof coords.altitude === 'number' && osgm15Loaded ? coords.altitude : NaN;
  return result(core._gridmere_to_grid(transformation(), figures, coords.latitude,
                                       coords.longitude, altitude,
                                       decimalYear(timestamp ?? Date.now())));
}

// The same position in every notation, with no reference.
function positionOf(latitude, longitude) {
  return result(core._gridmere_position_text(latitude, longitude));
}

// A whole position in one text, read alone, in every notation; or its refusal.
function readPositionText(text) {
  return result(core._gridmere_read_position_text(...put(0, text)));
}

// A whole position in one text (a link's).
function toGridWholeText(text, figures) {
  return result(core._gridmere_to_grid_whole_text(transformation(), figures, ...put(0, text)));
}

export function toLatLongText(code, reference) {
  return result(core._gridmere_to_latlong_text(code, ...put(0, reference)));
}

// 6, 8 or 10 figures: the one chosen, else as fine as the position's accuracy allows
// (10 at 5 m or better, 8 at 50 m or better, else 6). Each half of such a reference is
// truncated, never rounded, as gridmere-cli's --digits writes it. A typed position
// with no choice gets 0: the ten-figure reference rounded to the metre, gridmere-cli's
// default, so that a ten-figure reference converted to a position comes back as it was.
function figuresFor(accuracy) {
  const choice = chosen('figures');
  if (choice !== 'auto') {
    return Number(choice);
  }
  if (accuracy === undefined) {
    return 0;
  }
  return accuracy <= 5 ? 10 : accuracy <= 50 ? 8 : 6;
}

function clearResult() {
  shown = null;
  element('result').hidden = true;
  announceResult('');
  map?.unmark();
}

// A message in place of any result, so that nothing stale stays beside it, next to the
// field it is about.
function refuse(text, field = null) {
  clearResult();
  showMessage(text, field);
}

// A refusal of a reference, which empties the position's fields too, so that an
// earlier answer never stands beside it looking like this one's.
function refusePosition(text, field = null) {
  latInput.value = '';
  lonInput.value = '';
  refuse(text, field);
}

// The field a message of "to grid ref" is about: the longitude's or the latitude's.
function positionField(text) {
  return /^(Longitude|Invalid longitude)/.test(text) ? lonInput : latInput;
}

const kTransformationNames = { helmert: 'Helmert', ostn15: 'OSTN15' };
const kNationalGrid = 'National Grid';

// The figures of a reference made by "to grid ref" (0: the ten-figure reference rounded
// to the metre), or read by "to lat long" (counted from the reference).
function figuresText(figures) {
  return figures === 0 ? '10 figures, rounded to the metre' : `${figures} figures`;
}

function figuresRead(ref) {
  const digits = ref.replace(/[^0-9]/g, '').length;
  return digits === 0 ? 'the 100 km square' : `${digits} figures`;
}

// The accuracy as the figures' rule reads it, never less than it is: one decimal under
// 10 m ("± 5.4 m", which gives 8 figures), whole metres above.
function accuracyText(accuracy) {
  const shownValue = accuracy < 10 ? Math.ceil(accuracy * 10) / 10 : Math.ceil(accuracy);
  return `± ${accuracy < 10 ? shownValue.toFixed(1) : shownValue} m`;
}

// A position as it may wrap on a narrow screen or in large text: after a colon, never
// between an angle and its hemisphere letter.
function breakable(text) {
  return text.replace(/:/g, ':\u200b').replace(/([0-9])([NSEW])/g, '$1\u2060$2');
}

// A grid coordinate as the page shows it: whole metres as they are, others to the
// millimetre ("216599.994"), never the double's seventeen digits.
function metresText(text) {
  const metres = Number(text);
  return Number.isInteger(metres) ? text : metres.toFixed(3);
}

function showPositionFields(position = shown.position) {
  const [latitude, longitude] = position[chosen('notation')].split(' ');
  latInput.value = latitude;
  lonInput.value = longitude;
}

// Shows a reference and a position (in every notation) as the result; accuracy in
// metres for the device's position, undefined for a typed one.
function showResult(ref, position, figures, accuracy, link) {
  // The status clears first: the way to a target below may announce in it.
  announce('');
  // What made it: the transformation and the reference's figures.
  shown = { ref, position, link, transformation: chosen('transformation') };
  // The address opens this result again: a reload shows it, a copy of it gives it.
  if (link !== undefined) {
    history.replaceState(null, '', `#${fragmentFor(link, shown.transformation)}`);
  }
  const national = position.grid === kNationalGrid;
  const [easting, northing] = position.metres.split(' ');
  element('result-easting').textContent = `${metresText(easting)} m`;
  element('result-northing').textContent = `${metresText(northing)} m`;
  showMapLink(position.geo);
  element('result-ref').textContent = ref;
  showBigDigits(ref);
  for (const notation of ['dec', 'dm', 'dms']) {
    element(`result-${notation}`).textContent = breakable(position[notation]);
  }
  const known = accuracy !== undefined;
  element('accuracy-term').hidden = !known;
  element('accuracy').hidden = !known;
  element('fix-term').hidden = !known;
  element('fix-age').hidden = !known;
  element('fix-age').textContent = known ? 'now' : '';
  if (!known) {
    clearInterval(ageTimer);
  }
  element('accuracy').textContent = known ? accuracyText(accuracy) : '';
  // A height is a fix's alone (showHeight): no other result keeps one.
  for (const id of ['height-term', 'height', 'height-note']) {
    element(id).hidden = true;
  }
  element('result-grid').textContent = position.grid;
  // The Irish grids take the position as ETRS89 by their own method, whichever
  // transformation is chosen for the National Grid; a fix taken to ETRS89 at its date
  // says so.
  const made = national ? kTransformationNames[chosen('transformation')] : position.grid;
  const from = position.epoch ? ` from WGS84 at ${Number(position.epoch).toFixed(1)}` : '';
  element('result-made').textContent = `${made}${from}, ${figures}`;
  showWayToTarget();
  element('result').hidden = false;
  markOnMap();
  // In view, also in landscape and with the keyboard up.
  element('result').scrollIntoView({ block: 'nearest' });
  // A fix announces a new reference only: a walker standing in one square hears it once.
  if (accuracy === undefined || ref !== announcedRef) {
    announceResult(`${ref}, ${position[chosen('notation')]}`);
  }
  announcedRef = ref;
}

// The result's grid point on the map, with the square its reference names. The map is
// the National Grid's: a point of the Irish grids is not put on it.
function markOnMap() {
  if (shown !== null && shown.position.grid !== kNationalGrid) {
    map?.unmark();
    return;
  }
  if (shown !== null) {
    const [easting, northing] = shown.position.metres.split(' ').map(Number);
    map?.mark(easting, northing, shown.ref.replace(/[^0-9]/g, '').length, shown.ref,
              watchId !== null);
  }
}

// Data fetched before the service worker controlled the page went past it, so it is
// handed over once the worker does, to keep for offline use: no second transfer.
async function keepForOffline(file, bytes) {
  const workers = navigator.serviceWorker;
  if (workers === undefined) {
    return;
  }
  await workers.ready;
  const controller = workers.controller ?? await new Promise((resolve) => {
    workers.addEventListener('controllerchange', () => resolve(workers.controller), { once: true });
  });
  controller?.postMessage({ keep: file, bytes });
}

// A grid's data, read with its progress shown by progress(percent); kept for offline
// use by the service worker, also when it came before the worker took the page.
async function fetchData(file, expectedSize, progress) {
  const pastWorker = navigator.serviceWorker?.controller === null;
  const response = await fetch(file);
  if (!response.ok) {
    throw new Error(`${response.status}`);
  }
  const size = Number(response.headers.get('Content-Length')) || expectedSize;
  const parts = [];
  let received = 0;
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      break;
    }
    parts.push(value);
    received += value.length;
    progress(Math.min(99, Math.floor((100 * received) / size)));
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  if (pastWorker) {
    keepForOffline(file, bytes.slice());
  }
  return bytes;
}

// Loads OSTN15's data into the core, once however often it is asked for meanwhile, the
// conversion buttons locked until it is in. True when it is.
async function loadOstn15() {
  const buttons = document.querySelectorAll('button[type=submit], #locate');
  // A button that disables itself drops the focus to the page: it comes back after.
  const focused = document.activeElement;
  for (const button of buttons) {
    button.disabled = true;
  }
  // The progress stands by the choice that asked for it; a result on screen says that it
  // waits, so that no Helmert answer stands as if it were OSTN15's.
  const progress = (text) => {
    element('data-progress').textContent = text;
  };
  progress('Loading OSTN15 data (3.5 MB)');
  if (shown !== null) {
    element('result-made').textContent = 'Waiting for OSTN15 data';
  }
  try {
    const bytes = await fetchData(kOstn15Data, 3507824, (percent) => {
      progress(`Loading OSTN15 data (3.5 MB): ${percent} %`);
    });
    ostn15Loaded = handToCore(bytes, core._gridmere_load_ostn15) &&
                   core._gridmere_has_ostn15() === 1;
    progress(ostn15Loaded ? 'OSTN15 data loaded' : '');
    if (!ostn15Loaded) {
      refuse('The OSTN15 data could not be loaded');
    }
  } catch {
    progress('');
    refuse('The OSTN15 data could not be loaded: OSTN15 needs the network once');
  } finally {
    for (const button of buttons) {
      button.disabled = button.id === 'locate' && watchId !== null;
    }
    if ((document.activeElement === document.body || document.activeElement === null) &&
        focused instanceof HTMLElement && !focused.disabled) {
      focused.focus();
    }
  }
  return ostn15Loaded;
}

// Copies bytes into the core's memory for load, one of its data loaders. True when it
// took them.
function handToCore(bytes, load) {
  const buffer = core._malloc(bytes.length);
  core.HEAPU8.set(bytes, buffer);
  const taken = load(buffer, bytes.length) === 1;
  core._free(buffer);
  return taken;
}

// OSGM15's geoid, fetched the first time a fix gives a height (the service worker keeps
// it from then on), its progress shown in the height row; then the fix shown again
// with its height above sea level.
function loadOsgm15() {
  osgm15Loading ??= fetchData(kOsgm15Data, 5123076, (percent) => {
    element('height-value').textContent = `Loading the geoid, OSGM15 (5.1 MB): ${percent} %`;
  }).then((bytes) => {
    osgm15Loaded = handToCore(bytes, core._gridmere_load_osgm15) &&
                   core._gridmere_has_osgm15() === 1;
  }).catch(() => {
    element('height-value').textContent = 'No height: the geoid, OSGM15, needs the network once';
  }).finally(() => {
    osgm15Loading = null;
    if (osgm15Loaded && lastFix !== null && shown?.fix === lastFix) {
      onPosition(lastFix);
    }
  });
}

// OSTN15 needs its data, fetched the first time it is chosen (the service worker
// keeps it from then on).
async function transformationReady() {
  if (chosen('transformation') !== 'ostn15' || ostn15Loaded) {
    return true;
  }
  ostn15Loading ??= loadOstn15().finally(() => {
    ostn15Loading = null;
  });
  return ostn15Loading;
}

// A refusal empties the other side's fields too, so that an earlier answer never
// stands beside it looking like this one's.
async function toGridRef(run) {
  lastCommand = toGridRef;
  lastInputs = [latInput.value, lonInput.value];
  if (latInput.value.trim() === '' && lonInput.value.trim() === '') {
    refInput.value = '';
    refuse('Enter a latitude and longitude', latInput);
    return;
  }
  if (!(await transformationReady()) || run !== generation) {
    return;
  }
  const figures = figuresFor();
  const answer = toGridText(transformation(), latInput.value, lonInput.value, figures);
  if (answer.error !== undefined) {
    refInput.value = '';
    refuse(answer.error, positionField(answer.error));
    return;
  }
  showTypedGridAnswer(answer, figures);
}

// The reference made from a typed or linked position, kept among the recent ones.
function showTypedGridAnswer(answer, figures) {
  showMessage('');
  refInput.value = answer.gridRef;
  showResult(answer.gridRef, answer, figuresText(figures), undefined, `pos=${answer.geo}`);
  rememberRecent();
}

async function toLatLong(run) {
  lastCommand = toLatLong;
  lastInputs = [refInput.value];
  if (refInput.value.trim() === '') {
    refusePosition('Enter a grid reference', refInput);
    return;
  }
  if (!(await transformationReady()) || run !== generation) {
    return;
  }
  const answer = toLatLongText(transformation(), refInput.value);
  if (answer.error !== undefined) {
    // As the command line points to to-grid, the page to its own button.
    const hint = answer.error.endsWith('looks like a latitude and longitude') ? ': use to grid ref'
                                                                              : '';
    refusePosition(answer.error + hint, refInput);
    return;
  }
  showReferenceAnswer(answer);
}

// A reference's position (typed, linked or tapped on the map), kept among the recent
// ones.
function showReferenceAnswer(answer) {
  showMessage('');
  showResult(answer.gridRef, answer, figuresRead(answer.gridRef), undefined,
             `ref=${answer.gridRef}`);
  showPositionFields();
  rememberRecent();
}

// A point tapped on the map: its square of digits converted as a typed reference is,
// into the reference field, as if typed there. Following stops, so that the next fix
// does not take its place.
function convertPoint(easting, northing, digits) {
  if (watchId !== null) {
    stopWatching();
    announce('Paused: you tapped the map');
  }
  run(async (mine) => {
    if (!(await transformationReady()) || mine !== generation) {
      return;
    }
    const answer = result(core._gridmere_to_latlong_point(transformation(), digits, easting,
                                                          northing));
    refInput.value = answer.error === undefined ? answer.gridRef : '';
    lastCommand = toLatLong;
    lastInputs = [refInput.value];
    if (answer.error !== undefined) {
      refusePosition(answer.error);
      return;
    }
    showReferenceAnswer(answer);
  });
}

// The reference of the square of digits that holds a grid point, null off the grid.
function squareName(easting, northing, digits) {
  return core.UTF8ToString(core._gridmere_grid_ref_text(easting, northing, digits)) || null;
}

// The device's position as a grid reference, from its numbers.
function onPosition(position) {
  if (chosen('transformation') === 'ostn15' && !ostn15Loaded) {
    // OSTN15 was chosen while the position was followed: its data first.
    run(transformationReady).then(() => {
      if (ostn15Loaded) {
        onPosition(position);
      }
    });
    return;
  }
  // The same fix converted again (a new choice, the geoid come in) keeps its age and
  // its loss: only a new fix is "now".
  const fresh = position !== lastFix;
  if (fresh) {
    lastFix = position;
    lastFixTime = Date.now();
    lostMessage = '';
    clearInterval(ageTimer);
  }
  const { latitude, longitude, accuracy } = position.coords;
  const figures = figuresFor(accuracy);
  const answer = toGridOf(position, figures);
  if (answer.error !== undefined) {
    // Off the grid: the phone's own position stays in view with the message.
    refInput.value = '';
    refuse(answer.error);
    showPositionFields(positionOf(latitude, longitude));
    return;
  }
  showMessage('');
  refInput.value = answer.gridRef;
  showResult(answer.gridRef, answer, figuresText(figures), accuracy, `pos=${answer.geo}`);
  shown.fix = position;
  showPositionFields();
  showHeight(position.coords, answer);
  if (!fresh) {
    showFixAge();
    showMessage(lostMessage);
  }
}

// The fix's height, where the phone gives one: the altitude above the WGS84 ellipsoid,
// as GPS measures it, made a height above the local sea-level datum by OSGM15 (the same
// geoid under either transformation); the geoid is fetched the first time.
function showHeight({ altitude, altitudeAccuracy }, answer) {
  const known = typeof altitude === 'number';
  element('height-term').hidden = !known;
  element('height').hidden = !known;
  element('height-note').hidden = !known;
  if (!known) {
    element('height-value').textContent = '';
    return;
  }
  if (!osgm15Loaded) {
    element('height-value').textContent = 'Loading the geoid, OSGM15 (5.1 MB)';
    loadOsgm15();
    return;
  }
  const accuracy = typeof altitudeAccuracy === 'number' ? ` ± ${Math.round(altitudeAccuracy)} m` : '';
  element('height-value').textContent = answer.height
      ? `${Math.round(Number(answer.height))} m${accuracy} above sea level (${answer.datum})`
      : `No height: ${answer.heightError}`;
}

const kRecentCount = 20;

// The conversions kept on the device: the last kRecentCount, and those saved with a name,
// which stay until removed.
function recentList() {
  try {
    const list = JSON.parse(recall('recent') ?? '[]');
    return Array.isArray(list) ? list.filter((entry) => typeof entry?.link === 'string' &&
                                                        typeof entry?.text === 'string') : [];
  } catch {
    return [];
  }
}

function keepRecent(list) {
  let unnamed = 0;
  const kept = list.filter((entry) => entry.name || ++unnamed <= kRecentCount);
  remember('recent', JSON.stringify(kept));
  showRecent(kept);
  return kept;
}

const entryLabel = ({ name, text }) => (name ? `${name}: ${text}` : text);

// An entry's name typed in its place: Enter or leaving the field keeps it, Escape not.
function renameRecent(item, index) {
  const field = document.createElement('input');
  field.type = 'text';
  field.maxLength = 60;
  field.value = recentList()[index]?.name ?? '';
  field.setAttribute('aria-label', 'Name');
  field.enterKeyHint = 'done';
  let done = false;
  const finish = (keep) => {
    if (done) {
      return;
    }
    done = true;
    const list = recentList();
    if (keep && list[index] !== undefined) {
      list[index] = { ...list[index], name: field.value.trim() || undefined };
    }
    keepRecent(list);
    element('recent-list').children[index]?.querySelector('a')?.focus();
  };
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
      finish(event.key === 'Enter');
    }
  });
  field.addEventListener('blur', () => finish(true));
  item.replaceChildren(field);
  field.focus();
}

function removeRecent(index) {
  const list = recentList();
  list.splice(index, 1);
  keepRecent(list);
  const items = element('recent-list').children;
  (items[Math.min(index, items.length - 1)]?.querySelector('a') ?? refInput).focus();
}

// Each recent conversion as a link of the page, one tap to show it again, with its own
// Rename and Remove.
function showRecent(list = recentList()) {
  const items = element('recent-list');
  items.replaceChildren(...list.map((entry, index) => {
    const item = document.createElement('li');
    const anchor = document.createElement('a');
    anchor.href = `#${fragmentFor(entry.link, entry.transformation)}`;
    anchor.textContent = entryLabel(entry);
    // Opened in place, also when it is the address already (tapped twice, or again
    // after another).
    anchor.addEventListener('click', (event) => {
      event.preventDefault();
      history.replaceState(null, '', anchor.getAttribute('href'));
      openLink();
    });
    const button = (text, action) => {
      const made = document.createElement('button');
      made.type = 'button';
      made.className = 'quiet';
      made.textContent = text;
      made.setAttribute('aria-label', `${text} ${entryLabel(entry)}`);
      made.addEventListener('click', action);
      return made;
    };
    item.append(anchor, button('Rename', () => renameRecent(item, index)),
                button('Remove', () => removeRecent(index)));
    return item;
  }));
  element('recent').hidden = list.length === 0;
}

// The result shown into Recent, first, under name when there is one; an entry of the
// same link and transformation goes, its name kept if this one has none.
function rememberRecent(name = '') {
  const text = `${shown.ref} ${shown.position[chosen('notation')]}`;
  const same = (old) => old.link === shown.link && old.transformation === shown.transformation;
  const earlier = recentList();
  const entry = { link: shown.link, text, transformation: shown.transformation,
                  name: name || earlier.find(same)?.name };
  keepRecent([entry, ...earlier.filter((old) => !same(old))]);
}

// The target field's text read as a reference, else as a position: its answer (with
// geo and metres), or {error} in the words of the reading its text looks like.
function readTarget(text) {
  const asReference = toLatLongText(transformation(), text);
  if (asReference.error === undefined) {
    return asReference;
  }
  const asPosition = toGridWholeText(text, 10);
  if (asPosition.error === undefined) {
    return asPosition;
  }
  return /^\s*[A-Za-z]{2}/.test(text) ? asReference : asPosition;
}

// Degrees as a whole compass bearing, three digits: "047°".
function compass(degrees) {
  const whole = Math.round(((degrees % 360) + 360) % 360) % 360;
  return `${String(whole).padStart(3, '0')}°`;
}

// The way from the result's position to the target, when one is typed: the distance
// along the ellipsoid, and the bearing on the grid (from the eastings and northings),
// from true north (the geodesic's) and from magnetic north (the World Magnetic Model's
// declination today).
// The target field's own message: a target that does not read is marked invalid there;
// a target before any result waits for one.
function showTargetMessage(text, invalid) {
  const input = element('target');
  element('target-message').textContent = text;
  if (invalid) {
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', 'target-message');
  } else {
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }
}

async function showWayToTarget() {
  const text = element('target').value.trim();
  const target = text === '' ? null : readTarget(text);
  const shows = target !== null && target.error === undefined && shown !== null;
  // On the map where it lies on the National Grid, the map's own grid.
  const onMap = target !== null && target.error === undefined && target.grid === kNationalGrid;
  const [targetEasting, targetNorthing] = onMap ? target.metres.split(' ').map(Number) : [];
  mapTarget = onMap ? { easting: targetEasting, northing: targetNorthing, reference: target.gridRef }
                    : null;
  map?.setTarget(mapTarget);
  for (const id of ['distance-term', 'distance', 'bearing-term', 'bearing']) {
    element(id).hidden = !shows;
  }
  magneticWay = null;  // until the way below is known
  showArrow();
  if (target !== null && target.error !== undefined) {
    showTargetMessage(`Target: ${target.error}`, true);
    return;
  }
  showTargetMessage(target !== null && shown === null
                        ? 'The way to the target shows with the next result' : '', false);
  if (!shows) {
    return;
  }
  if (way === null) {
    try {
      way = await import('./way.js');
    } catch {
      element('distance').textContent = 'The way to a target could not be loaded';
      return;
    }
  }
  const [fromLatitude, fromLongitude] = shown.position.geo.split(',').map(Number);
  const [toLatitude, toLongitude] = target.geo.split(',').map(Number);
  const [fromEasting, fromNorthing] = shown.position.metres.split(' ').map(Number);
  const [toEasting, toNorthing] = target.metres.split(' ').map(Number);
  const { distance, bearing } = way.inverse(fromLatitude, fromLongitude, toLatitude, toLongitude);
  element('distance').textContent =
      distance < 1000 ? `${Math.round(distance)} m` : `${(distance / 1000).toFixed(2)} km`;
  if (distance < 0.5) {
    element('bearing').textContent = 'none: the target is here';
    return;
  }
  const grid = (Math.atan2(toEasting - fromEasting, toNorthing - fromNorthing) * 180) / Math.PI;
  const bearings = `${compass(grid)} grid, ${compass(bearing)} true`;
  let declination;
  try {
    declination = way.declination(fromLatitude, fromLongitude, new Date());
  } catch {
    // Outside the years of the World Magnetic Model the page carries.
    element('bearing').textContent =
        `${bearings}; no magnetic bearing: the World Magnetic Model here does not cover this date`;
    return;
  }
  element('bearing').textContent = `${bearings}, ${compass(bearing - declination)} magnetic`;
  magneticWay = bearing - declination;
  showArrow();
  announceWay(distance, grid);
}

// The arrow towards the target from the way the phone points: the magnetic bearing to the
// target against the phone's magnetic heading. Without a heading sensor, or a magnetic
// bearing, no arrow.
function showArrow() {
  const shows = heading !== null && magneticWay !== null && !element('bearing').hidden;
  element('arrow-term').hidden = !shows;
  element('arrow-row').hidden = !shows;
  if (!shows) {
    return;
  }
  const turn = ((((magneticWay - heading) % 360) + 540) % 360) - 180;  // -180 to 180, right +
  const degrees = Math.round(Math.abs(turn));
  const arrow = element('arrow');
  arrow.firstElementChild.setAttribute('transform', `rotate(${turn})`);
  arrow.setAttribute('aria-label', degrees === 0 ? 'Straight ahead'
                                   : `Turn ${degrees}° ${turn > 0 ? 'right' : 'left'}`);
}

// The phone's heading, where it has a compass: Chromium's absolute orientation (alpha
// counter-clockwise from north), Safari's compass heading; turned by the screen's own
// rotation, so that the arrow points where the top of the screen does.
function onOrientation(event) {
  let degrees = null;
  if (typeof event.webkitCompassHeading === 'number') {
    degrees = event.webkitCompassHeading;
  } else if (event.absolute && typeof event.alpha === 'number') {
    degrees = 360 - event.alpha;
  }
  if (degrees === null) {
    return;
  }
  heading = (degrees + (screen.orientation?.angle ?? 0)) % 360;
  showArrow();
}

// Browsers that ask before they give the phone's orientation do so on a tap: asked when a
// target is set.
function askForHeading() {
  if (typeof DeviceOrientationEvent !== 'undefined' &&
      typeof DeviceOrientationEvent.requestPermission === 'function') {
    DeviceOrientationEvent.requestPermission().catch(() => {});
  }
}

// The way to the target is announced when it changes by a step a walker notices: a
// tenth of the distance (at least 20 m) or 10 degrees of bearing.
function announceWay(distance, grid) {
  const turn = announcedWay === null ? 180 : Math.abs(((grid - announcedWay.grid + 540) % 360) - 180);
  const step = announcedWay === null ? Infinity : Math.abs(distance - announcedWay.distance);
  if (announcedWay !== null && step < Math.max(20, announcedWay.distance / 10) && turn < 10) {
    return;
  }
  announcedWay = { distance, grid };
  announce(`Target ${element('distance').textContent}, ${compass(grid)} grid`);
}

// The fragment of a result's link ("pos=51.5007,-0.1246"), URL-encoded, with OSTN15's
// choice when it made the result: a link opens as it was made.
function fragmentFor(link, transformation = 'helmert') {
  const [name, value] = link.split(/=(.*)/s);
  const made = transformation === 'ostn15' ? '&transformation=ostn15' : '';
  return `${name}=${encodeURIComponent(value)}${made}`;
}

// The page's address that opens with the result's conversion done.
function linkFor(link, transformation = shown?.transformation) {
  return `${location.origin}${location.pathname}#${fragmentFor(link, transformation)}`;
}

// A link's conversion: #ref=REFERENCE or #pos=POSITION, URL-encoded, and the
// transformation that made it when not Helmert (&transformation=ostn15). Following
// pauses: the link's answer stays until "Use my position".
async function openLink() {
  const match = /^#(ref|pos)=([^&]*)(?:&transformation=(helmert|ostn15))?$/s.exec(location.hash);
  if (match === null) {
    return;
  }
  let text;
  try {
    text = decodeURIComponent(match[2]);
  } catch {
    return;  // not URL-encoded: nothing to open
  }
  if (watchId !== null) {
    stopWatching();
    announce('Paused: you opened a link');
  }
  if (match[3] !== undefined && match[3] !== chosen('transformation')) {
    const radio = document.querySelector(`input[name=transformation][value=${match[3]}]`);
    radio.checked = true;
    remember('transformation', match[3]);
  }
  if (match[1] === 'ref') {
    refInput.value = text;
    await run(toLatLong);
    return;
  }
  await run(async (mine) => {
    if (!(await transformationReady()) || mine !== generation) {
      return;
    }
    const figures = figuresFor();
    const answer = toGridWholeText(text, figures);
    if (answer.error !== undefined) {
      refuse(answer.error, latInput);
      return;
    }
    showTypedGridAnswer(answer, figures);
    showPositionFields();
    lastCommand = toGridRef;
    lastInputs = [latInput.value, lonInput.value];
  });
}

// The age of the fix shown: "now" for a fix under a second old, else how old it is.
function showFixAge() {
  const seconds = Math.round((Date.now() - lastFixTime) / 1000);
  element('fix-age').textContent = seconds < 1 ? 'now' : `last fix ${seconds} s ago`;
}

// The fix shown goes on ageing on screen (a lost fix, a stop, a pause).
function keepFixAgeing() {
  clearInterval(ageTimer);
  if (shown?.fix !== undefined) {
    showFixAge();
    ageTimer = setInterval(showFixAge, 1000);
  }
}

function positionFailure(error) {
  if (error.code !== error.PERMISSION_DENIED && lastFix !== null && shown !== null) {
    lostMessage = error.code === error.TIMEOUT ? 'No position yet: waiting for a fix'
                                               : 'No position: the device has no fix';
    showMessage(lostMessage);
    keepFixAgeing();
    return;
  }
  refInput.value = '';
  latInput.value = '';
  lonInput.value = '';
  if (error.code === error.PERMISSION_DENIED) {
    stopWatching();
    refuse(window.isSecureContext ? 'Position refused: this page may not use your location'
                                  : kInsecure);
  } else if (error.code === error.TIMEOUT) {
    refuse('No position yet: waiting for a fix');
  } else {
    refuse('No position: the device has no fix');
  }
}

// Disables button, handing the focus on to next when button had it.
function disable(button, next) {
  next.disabled = false;
  if (document.activeElement === button) {
    next.focus();
  }
  button.disabled = true;
}

function stopWatching() {
  if (watchId !== null) {
    navigator.geolocation.clearWatch(watchId);
    watchId = null;
  }
  lastFix = null;
  lostMessage = '';
  keepFixAgeing();
  disable(element('stop'), element('locate'));
  element('following').hidden = true;
  element('follow-bar').classList.remove('following');
  releaseWakeLock();
}

function releaseWakeLock() {
  wakeLock?.release().catch(() => {});
  wakeLock = null;
}

// The screen kept on while following, where the browser can and the walker wants it.
// The browser lets the lock go whenever the page is hidden; it is asked for again when
// the page comes back.
function keepAwake() {
  if (watchId === null || !element('keep-awake').checked || document.visibilityState !== 'visible' ||
      (wakeLock !== null && !wakeLock.released)) {
    return;
  }
  navigator.wakeLock?.request('screen').then((lock) => {
    if (watchId === null) {
      lock.release().catch(() => {});
      return;
    }
    wakeLock = lock;
  }).catch(() => {});
}

// Typing into a field while following pauses it, so that the next fix does not write
// over what is typed; "Use my position" resumes.
function pauseWatching() {
  if (watchId === null) {
    return;
  }
  stopWatching();
  announce('Paused: you are typing');
}

const kInsecure = 'Your position needs a secure (https) page';

async function startWatching() {
  if (!('geolocation' in navigator)) {
    showMessage('This browser gives no position');
    return;
  }
  if (!window.isSecureContext) {
    refuse(kInsecure);
    return;
  }
  if (!(await transformationReady())) {
    return;
  }
  showMessage('');
  disable(element('locate'), element('stop'));
  element('following').hidden = false;
  element('follow-bar').classList.add('following');
  watchId = navigator.geolocation.watchPosition(onPosition, positionFailure,
                                                { enableHighAccuracy: true, maximumAge: 0,
                                                  timeout: 30000 });
  keepAwake();
}

// The reference alone, as large as the screen allows, for reading at arm's length or
// calling out on a radio: each group on a line of its own. It follows every result,
// each fix while following too.
function showBigDigits(ref) {
  const lines = element('big-ref');
  lines.replaceChildren(...ref.split(' ').map((group) => {
    const line = document.createElement('span');
    line.textContent = group;
    return line;
  }));
  lines.setAttribute('aria-label', ref);
}

// A phone hands a geo: link to its map app; a desktop has none for it, and gets the
// place on OpenStreetMap's site instead, in a new tab.
function showMapLink(geo) {
  const link = element('geo-link');
  if (matchMedia('(pointer: coarse)').matches) {
    link.href = `geo:${geo}`;
    link.textContent = 'Open in a map app';
    link.removeAttribute('target');
    return;
  }
  const [latitude, longitude] = geo.split(',');
  link.href = `https://www.openstreetmap.org/?mlat=${latitude}&mlon=${longitude}` +
              `#map=15/${latitude}/${longitude}`;
  link.textContent = 'Open in OpenStreetMap';
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
}

async function copy(text) {
  try {
    await navigator.clipboard.writeText(text);
    announce(`Copied ${text}`);
  } catch {
    showMessage('Copying is not allowed here');
  }
}

function restoreChoices() {
  for (const name of kChoices) {
    const saved = recall(name);
    for (const radio of document.querySelectorAll(`input[name="${name}"]`)) {
      if (radio.value === saved) {
        radio.checked = true;
      }
      radio.addEventListener('change', () => {
        remember(name, radio.value);
        if (name === 'notation') {
          if (shown !== null) {
            showPositionFields();
            // The fields show the result's own position in the new notation: they still
            // hold what the result was made from.
            if (lastCommand === toGridRef) {
              lastInputs = [latInput.value, lonInput.value];
            }
          }
        } else {
          convertAgain();
        }
      });
    }
  }
}

// A result of the figures or transformation no longer chosen is made again with the
// new choice: the last fix while following, else the last typed conversion while its
// texts are as it read them (else the result is of texts no longer there: it goes).
function convertAgain() {
  if (watchId !== null && lastFix !== null) {
    onPosition(lastFix);
    return;
  }
  if (lastCommand === null || shown === null) {
    return;
  }
  const inputs = lastCommand === toGridRef ? [latInput.value, lonInput.value] : [refInput.value];
  if (inputs.join('\n') !== lastInputs.join('\n')) {
    clearResult();
    return;
  }
  if (lastCommand !== toGridRef) {
    // A position typed since into the other fields is not written over: the result goes.
    const [latitude, longitude] = shown.position[chosen('notation')].split(' ');
    if (latInput.value !== latitude || lonInput.value !== longitude) {
      clearResult();
      return;
    }
    run(lastCommand);
    return;
  }
  // A position converted again from the very doubles it was read as, whatever notation its
  // fields show now.
  const geo = shown.position.geo;
  run(async (mine) => {
    if (!(await transformationReady()) || mine !== generation) {
      return;
    }
    const figures = figuresFor();
    const answer = toGridWholeText(geo, figures);
    if (answer.error !== undefined) {
      refInput.value = '';
      refuse(answer.error);
      return;
    }
    showTypedGridAnswer(answer, figures);
  });
}

// Runs a command, the page marked busy (aria-busy) until it has shown its result or
// message: the first OSTN15 conversion waits for the data.
let busy = 0;  // commands running
async function run(command) {
  const main = document.querySelector('main');
  busy += 1;
  main.setAttribute('aria-busy', 'true');
  const mine = ++generation;
  try {
    await command(mine);
  } finally {
    busy -= 1;
    if (busy === 0) {
      main.removeAttribute('aria-busy');
    }
  }
}

function connect() {
  // Going to a field to type overtakes a conversion still waiting for its data: it
  // would answer texts no longer there, and write into the field being typed in.
  for (const input of [refInput, latInput, lonInput]) {
    for (const event of ['focus', 'keydown', 'input']) {
      input.addEventListener(event, () => {
        generation += 1;
      });
    }
    input.addEventListener('input', pauseWatching);
  }
  // A whole position pasted into either angle's field fills both, as the target field and
  // links read it; typed, each field stays one angle of its own.
  for (const input of [latInput, lonInput]) {
    input.addEventListener('paste', (event) => {
      const read = readPositionText(event.clipboardData?.getData('text') ?? '');
      if (read.error === undefined) {
        event.preventDefault();
        showPositionFields(read);
        pauseWatching();
      }
    });
  }
  element('to-grid-ref').addEventListener('submit', (event) => {
    event.preventDefault();
    run(toGridRef);
  });
  element('to-lat-long').addEventListener('submit', (event) => {
    event.preventDefault();
    run(toLatLong);
  });
  window.addEventListener('deviceorientationabsolute', onOrientation);
  window.addEventListener('deviceorientation', onOrientation);
  element('to-target').addEventListener('submit', (event) => {
    event.preventDefault();
    askForHeading();
    remember('target', element('target').value);
    showWayToTarget();
  });
  element('target').addEventListener('change', () => {
    remember('target', element('target').value);
    showWayToTarget();
  });
  element('locate').addEventListener('click', startWatching);
  element('stop').addEventListener('click', stopWatching);
  element('big-digits').addEventListener('click', () => element('big').showModal());
  element('big-close').addEventListener('click', () => element('big').close());
  const awake = element('keep-awake');
  awake.checked = recall('keep-awake') !== 'off';
  awake.addEventListener('change', () => {
    remember('keep-awake', awake.checked ? 'on' : 'off');
    if (awake.checked) {
      keepAwake();
    } else {
      releaseWakeLock();
    }
  });
  document.addEventListener('visibilitychange', keepAwake);
  element('copy-ref').addEventListener('click', () => copy(shown.ref));
  element('copy-position').addEventListener('click',
                                            () => copy(shown.position[chosen('notation')]));
  element('copy-link').addEventListener('click', () => copy(linkFor(shown.link)));
  let cleared = null;  // the list before Clear, until Undo or a new entry
  element('clear-recent').addEventListener('click', () => {
    cleared = recentList();
    keepRecent([]);
    // The list and its button are gone: the focus goes to Undo.
    element('recent-undo').hidden = false;
    element('undo-clear').focus();
  });
  element('undo-clear').addEventListener('click', () => {
    keepRecent([...recentList(), ...(cleared ?? [])]);
    cleared = null;
    element('recent-undo').hidden = true;
    element('recent-list').querySelector('a')?.focus();
  });
  element('save-place').addEventListener('submit', (event) => {
    event.preventDefault();
    const name = element('place-name');
    if (shown === null) {
      return;
    }
    rememberRecent(name.value.trim());
    announce(`Saved ${entryLabel(recentList()[0])}`);
    name.value = '';
  });
  if (typeof navigator.share === 'function') {
    const share = element('share');
    share.hidden = false;
    share.addEventListener('click', () => {
      navigator.share({ title: 'Gridmere',
                        text: `${shown.ref}\n${shown.position[chosen('notation')]}`,
                        url: linkFor(shown.link) })
          .catch(() => {});  // the person closed the share sheet
    });
  }
}

// Fetches the map's code and coastline once the core is in, so that they never slow
// the converter's start, and draws the map with the result so far marked, in the place
// the page kept for it from the start, so that nothing below it moves. The page converts
// without it: a map that cannot load takes its place away.
async function showMap() {
  let loaded;
  element('map-section').hidden = false;  // after a Try again that loaded the core
  try {
    loaded = await import('./map.js');
  } catch {
    element('map-section').hidden = true;
    return;
  }
  map = loaded.createMap({ svg: element('map'), zoomIn: element('zoom-in'),
                           zoomOut: element('zoom-out'), squareName, onTap: convertPoint });
  element('map').removeAttribute('aria-busy');
  map.setTarget(mapTarget);
  markOnMap();
}

// Loads the core; a failure says so, with a way to try again, instead of leaving every
// button disabled without a word.
async function loadCore() {
  try {
    const { default: createGridmere } = await import('./gridmere.js');
    core = await createGridmere();
  } catch {
    showMessage('The converter could not be loaded');
    element('retry').hidden = false;
    element('map-section').hidden = true;  // it has nothing to show without the core
    return;
  }
  for (const button of document.querySelectorAll('button[type=submit], #locate')) {
    button.disabled = false;
  }
  document.documentElement.dataset.ready = 'true';
  showMap();
  await openLink();
  window.addEventListener('hashchange', openLink);
}

restoreChoices();
element('target').value = recall('target') ?? '';
connect();
showRecent();
element('retry').addEventListener('click', () => window.location.reload());
if ('serviceWorker' in navigator) {
  // A new worker that takes over from one that served this page brings a new version:
  // the page says so and reloads when asked (the first worker, on a first visit, brings
  // the version already shown).
  let serving = navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (serving !== null) {
      element('update').hidden = false;
    }
    serving = navigator.serviceWorker.controller;
  });
  element('reload').addEventListener('click', () => window.location.reload());
  navigator.serviceWorker.register('sw.js');
}
await loadCore();
