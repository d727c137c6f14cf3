// The page's behaviour around the WebAssembly core: every conversion, message and text
// comes from the core (the library's value API, as gridmere-cli converts its lines);
// this script only moves texts between the page and the core, remembers the choices
// and follows the device's position.
import createGridmere from './gridmere.js';

const kTransformations = { helmert: 0, ostn15: 1 };
const kOstn15Data = 'ostn15.dat';
const kChoices = ['notation', 'figures', 'transformation'];

const element = (id) => document.getElementById(id);
const refInput = element('grid-ref');
const latInput = element('latitude');
const lonInput = element('longitude');
const message = element('message');

let core = null;
let ostn15Loaded = false;
let watchId = null;
// What the result panel shows, for copying and sharing: the reference and the
// position in every notation.
let shown = null;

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

function showMessage(text) {
  message.textContent = text;
}

// Texts cross into the module as UTF-16, through buffers of its memory kept between
// calls, one for each text of a call.
const buffers = [{ pointer: 0, capacity: 0 }, { pointer: 0, capacity: 0 }];

// Copies text into buffer number slot of the module's memory; returns its address.
function put(slot, text) {
  const buffer = buffers[slot];
  if (text.length + 1 > buffer.capacity) {
    core._free(buffer.pointer);
    buffer.capacity = Math.max(256, text.length + 1);
    buffer.pointer = core._malloc(2 * buffer.capacity);
  }
  const units = buffer.pointer >> 1;
  for (let i = 0; i < text.length; ++i) {
    core.HEAPU16[units + i] = text.charCodeAt(i);
  }
  return buffer.pointer;
}

// The core's result (see bindings.h) as {gridRef, dms, dm, dec}, or {error} with the
// program's message.
function result(pointer) {
  const lines = core.UTF16ToString(pointer).split('\n');
  if (lines.length === 1) {
    return { error: lines[0] };
  }
  const [gridRef, dms, dm, dec] = lines;
  return { gridRef, dms, dm, dec };
}

function transformation() {
  return kTransformations[chosen('transformation')];
}

// The latitude and longitude texts, each read as one angle of its own axis, with
// transformation code (kTransformations).
export function toGridText(code, latitude, longitude, figures) {
  return result(core._gridmere_to_grid_text(code, figures,
                                            put(0, latitude), latitude.length,
                                            put(1, longitude), longitude.length));
}

// A position in signed degrees (the device's fix).
function toGridOf(latitude, longitude, figures) {
  return result(core._gridmere_to_grid(transformation(), figures, latitude, longitude));
}

export function toLatLongText(code, reference) {
  return result(core._gridmere_to_latlong_text(code, put(0, reference),
                                               reference.length));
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
}

// A message in place of any result, so that nothing stale stays beside it.
function refuse(text) {
  clearResult();
  showMessage(text);
}

function showPositionFields() {
  const [latitude, longitude] = shown.position[chosen('notation')].split(' ');
  latInput.value = latitude;
  lonInput.value = longitude;
}

// Shows a reference and a position (in every notation) as the result; accuracy in
// metres for the device's position, undefined for a typed one.
function showResult(ref, position, accuracy) {
  shown = { ref, position };
  element('result-ref').textContent = ref;
  for (const notation of ['dec', 'dm', 'dms']) {
    element(`result-${notation}`).textContent = position[notation];
  }
  const known = accuracy !== undefined;
  element('accuracy-term').hidden = !known;
  element('accuracy').hidden = !known;
  element('accuracy').textContent = known ? `± ${Math.round(accuracy)} m` : '';
  element('result').hidden = false;
}

// OSTN15 needs its data, fetched the first time it is chosen (the service worker
// keeps it from then on).
async function transformationReady() {
  if (chosen('transformation') !== 'ostn15' || ostn15Loaded) {
    return true;
  }
  let response;
  try {
    response = await fetch(kOstn15Data);
  } catch {
    response = null;
  }
  if (response === null || !response.ok) {
    refuse('The OSTN15 data could not be loaded: OSTN15 needs the network once');
    return false;
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  const buffer = core._malloc(bytes.length);
  core.HEAPU8.set(bytes, buffer);
  core._gridmere_load_ostn15(buffer, bytes.length);
  core._free(buffer);
  ostn15Loaded = core._gridmere_has_ostn15() === 1;
  if (!ostn15Loaded) {
    refuse('The OSTN15 data could not be loaded');
  }
  return ostn15Loaded;
}

async function toGridRef() {
  if (!(await transformationReady())) {
    return;
  }
  const answer = toGridText(transformation(), latInput.value, lonInput.value, figuresFor());
  if (answer.error !== undefined) {
    refuse(answer.error);
    return;
  }
  showMessage('');
  refInput.value = answer.gridRef;
  showResult(answer.gridRef, answer);
}

async function toLatLong() {
  if (!(await transformationReady())) {
    return;
  }
  const answer = toLatLongText(transformation(), refInput.value);
  if (answer.error !== undefined) {
    refuse(answer.error);
    return;
  }
  showMessage('');
  showResult(answer.gridRef, answer);
  showPositionFields();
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
  const { latitude, longitude, accuracy } = position.coords;
  const answer = toGridOf(latitude, longitude, figuresFor(accuracy));
  if (answer.error !== undefined) {
    refInput.value = '';
    refuse(answer.error);
    return;
  }
  showMessage('');
  refInput.value = answer.gridRef;
  showResult(answer.gridRef, answer, accuracy);
  showPositionFields();
}

function positionFailure(error) {
  refInput.value = '';
  latInput.value = '';
  lonInput.value = '';
  if (error.code === error.PERMISSION_DENIED) {
    stopWatching();
    refuse('Position refused: this page may not use your location');
  } else if (error.code === error.TIMEOUT) {
    refuse('No position yet: waiting for a fix');
  } else {
    refuse('No position: the device has no fix');
  }
}

function stopWatching() {
  if (watchId !== null) {
    navigator.geolocation.clearWatch(watchId);
    watchId = null;
  }
  element('stop').disabled = true;
  element('locate').disabled = false;
}

async function startWatching() {
  if (!('geolocation' in navigator)) {
    showMessage('This browser gives no position');
    return;
  }
  if (!(await transformationReady())) {
    return;
  }
  showMessage('');
  element('locate').disabled = true;
  element('stop').disabled = false;
  watchId = navigator.geolocation.watchPosition(onPosition, positionFailure,
                                                { enableHighAccuracy: true, maximumAge: 0,
                                                  timeout: 30000 });
}

async function copy(text) {
  try {
    await navigator.clipboard.writeText(text);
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
        if (name === 'notation' && shown !== null) {
          showPositionFields();
        }
      });
    }
  }
}

// Runs a command, the page marked busy (aria-busy) until it has shown its result or
// message: the first OSTN15 conversion waits for the data.
async function run(command) {
  const main = document.querySelector('main');
  main.setAttribute('aria-busy', 'true');
  try {
    await command();
  } finally {
    main.removeAttribute('aria-busy');
  }
}

function connect() {
  element('to-grid-ref').addEventListener('submit', (event) => {
    event.preventDefault();
    run(toGridRef);
  });
  element('to-lat-long').addEventListener('submit', (event) => {
    event.preventDefault();
    run(toLatLong);
  });
  element('locate').addEventListener('click', startWatching);
  element('stop').addEventListener('click', stopWatching);
  element('copy-ref').addEventListener('click', () => copy(shown.ref));
  element('copy-position').addEventListener('click',
                                            () => copy(shown.position[chosen('notation')]));
  if (typeof navigator.share === 'function') {
    const share = element('share');
    share.hidden = false;
    share.addEventListener('click', () => {
      navigator.share({ title: 'Gridmere',
                        text: `${shown.ref}\n${shown.position[chosen('notation')]}` })
          .catch(() => {});  // the person closed the share sheet
    });
  }
}

restoreChoices();
connect();
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js');
}
core = await createGridmere();
for (const button of document.querySelectorAll('button[type=submit], #locate')) {
  button.disabled = false;
}
document.documentElement.dataset.ready = 'true';
