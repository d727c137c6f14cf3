// SPDX-License-Identifier: MIT
// The page's behaviour around the WebAssembly core: every conversion, message and text
// comes from the core (the library's value API, as gridmere-cli converts its lines).
// The page keeps one state: what the person typed and chose, what the result is made
// from, the device's last fix, the target and the data the core has. Every control only
// changes that state and calls render(), which derives every view from it (the result,
// the fields, the message, the fix's age and height, the way to the target, the map, the
// address), so that no view can be left behind by another.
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
let wayLoading = null;  // the one import of way.js while it runs
let wayFailed = false;  // way.js could not be loaded
let watchId = null;
let wakeLock = null;

// The page's one state.
const state = {
  // The choices, as the radio buttons show them and the device remembers them.
  choices: { notation: 'dms', figures: 'auto', transformation: 'helmert' },
  // What the result is made from, or null for no result:
  //   { kind: 'position', latitude, longitude }  the two angles' texts as converted
  //   { kind: 'whole', text }     a whole position in one text: a link's, or a result's own
  //                               exact doubles when its notation changes
  //   { kind: 'reference', text } a reference's text as converted (typed, linked)
  //   { kind: 'point', easting, northing, digits }  a point tapped on the map
  //   { kind: 'fix' }             the device's last fix
  //   { kind: 'refusal', text }   a refusal that stands in place of any result
  source: null,
  // The fields have been typed in since the source was set: they hold what the person
  // types, no longer what the result was made from, and nothing writes over them.
  edited: false,
  // Each conversion the person asks for gets the next number, each fix too: a result is
  // announced, kept in Recent and brought into view once, when it is new.
  conversion: 0,
  fixes: 0,
  fix: null,  // { position, time } the device's last fix, while followed and after
  following: false,
  locating: false,  // one fix asked for, not followed
  lost: '',  // while the followed fix is lost, what the loss says
  target: '',  // the target field's text
  notice: '',  // a message about no field from the last action, beside any result
  heading: null,  // the phone's heading from magnetic north, degrees, or null
  // The grids' data: absent, loading, loaded or failed, with the download's progress.
  ostn15: { status: 'absent', progress: '', failure: '' },
  osgm15: { status: 'absent', percent: null },
};

// What the page shows now, for copying, sharing and saving: the reference, the position
// in every notation, the link and the transformation that made them; null for none.
let shown = null;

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

// Writes a view only where it differs, so that a render that changes nothing moves no
// caret, restarts no announcement and costs no layout.
function setText(node, text) {
  if (node.textContent !== text) {
    node.textContent = text;
  }
}

function setHidden(node, hidden) {
  if (node.hidden !== hidden) {
    node.hidden = hidden;
  }
}

function setValue(input, value) {
  if (input.value !== value) {
    input.value = value;
  }
}

// Says text in the status region, shown and announced politely by screen readers.
function announce(text) {
  status.textContent = text;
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
  return kTransformations[state.choices.transformation];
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
  const altitude = typeof coords.altitude === 'number' && state.osgm15.status === 'loaded'
                       ? coords.altitude : NaN;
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

// The reference of the square of digits that holds a grid point, null off the grid.
function squareName(easting, northing, digits) {
  return core.UTF8ToString(core._gridmere_grid_ref_text(easting, northing, digits)) || null;
}

// 6, 8 or 10 figures: the one chosen, else as fine as the position's accuracy allows
// (10 at 5 m or better, 8 at 50 m or better, else 6). Each half of such a reference is
// truncated, never rounded, as gridmere-cli's --digits writes it. A typed position
// with no choice gets 0: the ten-figure reference rounded to the metre, gridmere-cli's
// default, so that a ten-figure reference converted to a position comes back as it was.
function figuresFor(accuracy) {
  const choice = state.choices.figures;
  if (choice !== 'auto') {
    return Number(choice);
  }
  if (accuracy === undefined) {
    return 0;
  }
  return accuracy <= 5 ? 10 : accuracy <= 50 ? 8 : 6;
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

// A position's two angles in the chosen notation.
function anglesOf(position) {
  return position[state.choices.notation].split(' ');
}

// The result's source is one that converts, under OSTN15, whose data the core lacks.
function needsOstn15() {
  const { source } = state;
  return source !== null && source.kind !== 'refusal' &&
         state.choices.transformation === 'ostn15' && state.ostn15.status !== 'loaded';
}

// The field a message of "to grid ref" is about: the longitude's or the latitude's.
function positionField(text) {
  return /^(Longitude|Invalid longitude)/.test(text) ? lonInput : latInput;
}

// The result the state gives, converted afresh from its source with the choices:
//   { answer, made, link, accuracy? }   a reference and a position (every notation), with
//                                       the figures that made it and the result's link
//   { error, field, position? }          a refusal, the field at fault (null: none), and
//                                       for a fix off the grid the phone's own position
//   { waiting: true }                    the transformation's data is still coming
// or null when there is no source.
function derive() {
  const { source } = state;
  if (source === null || source.kind === 'refusal') {
    return source && { error: source.text, field: null };
  }
  if (source.kind === 'position' && source.latitude.trim() === '' &&
      source.longitude.trim() === '') {
    return { error: 'Enter a latitude and longitude', field: latInput };
  }
  if (source.kind === 'reference' && source.text.trim() === '') {
    return { error: 'Enter a grid reference', field: refInput };
  }
  if (needsOstn15()) {
    return state.ostn15.status === 'failed' ? { error: state.ostn15.failure, field: null }
                                            : { waiting: true };
  }
  switch (source.kind) {
    case 'position': {
      const figures = figuresFor();
      const answer = toGridText(transformation(), source.latitude, source.longitude, figures);
      return answer.error !== undefined
          ? { error: answer.error, field: positionField(answer.error) }
          : { answer, made: figuresText(figures), link: `pos=${answer.geo}` };
    }
    case 'whole': {
      const figures = figuresFor();
      const answer = toGridWholeText(source.text, figures);
      return answer.error !== undefined ? { error: answer.error, field: latInput }
                                        : { answer, made: figuresText(figures), link: `pos=${answer.geo}` };
    }
    case 'reference':
    case 'point': {
      const answer = source.kind === 'reference'
          ? toLatLongText(transformation(), source.text)
          : result(core._gridmere_to_latlong_point(transformation(), source.digits, source.easting,
                                                   source.northing));
      if (answer.error !== undefined) {
        // As the command line points to to-grid, the page to its own button.
        const hint = answer.error.endsWith('looks like a latitude and longitude')
            ? ': use to grid ref' : '';
        return { error: answer.error + hint, field: source.kind === 'reference' ? refInput : null };
      }
      return { answer, made: figuresRead(answer.gridRef), link: `ref=${answer.gridRef}` };
    }
    default: {  // the fix
      const { latitude, longitude, accuracy } = state.fix.position.coords;
      const figures = figuresFor(accuracy);
      const answer = toGridOf(state.fix.position, figures);
      // Off the grid: the phone's own position stays in view with the message.
      return answer.error !== undefined
          ? { error: answer.error, field: null, position: positionOf(latitude, longitude) }
          : { answer, made: figuresText(figures), link: `pos=${answer.geo}`, accuracy };
    }
  }
}

// What render() last did, for what it does once for a new result (announcing it, keeping
// it in Recent, bringing it into view) and for what it hands the map only when it moves.
const rendered = { key: '', ref: '', way: null, mark: null, target: null };
let ageTimer = 0;
let lockedFocus = null;  // a button that had the focus when the page locked it

// Derives every view from the state. The data a view needs and lacks is asked for first.
function render() {
  renderChoices();
  if (core !== null) {
    askForData();
  }
  renderButtons();
  if (core === null) {
    return;
  }
  setText(element('data-progress'), state.ostn15.progress);
  const derived = derive();
  if (derived?.waiting) {
    // The result on screen says that it waits, so that no Helmert answer stands beside a
    // checked OSTN15 as if it were OSTN15's.
    setText(element('result-made'), 'Waiting for OSTN15 data');
    return;
  }
  const { conversion, fixes, choices } = state;
  const key = `${conversion} ${fixes} ${choices.figures} ${choices.transformation}`;
  const fresh = derived !== null && key !== rendered.key;
  if (fresh) {
    rendered.key = key;
  }
  renderFields(derived);
  renderMessage(derived, fresh);
  renderResult(derived, fresh);
}

function renderChoices() {
  for (const name of kChoices) {
    for (const radio of document.querySelectorAll(`input[name="${name}"]`)) {
      radio.checked = radio.value === state.choices[name];
    }
  }
}

// The buttons that convert are locked until the core is in and while OSTN15's data
// comes; Use my position while following, Stop while not. A button that locks itself
// hands the focus to its twin (Use my position, Stop), or gets it back when it unlocks.
function renderButtons() {
  const locked = core === null || state.ostn15.status === 'loading';
  const focused = document.activeElement;
  for (const button of document.querySelectorAll('button[type=submit], #locate')) {
    button.disabled = locked || (button.id === 'locate' && state.following);
  }
  element('stop').disabled = !state.following;
  if (focused instanceof HTMLButtonElement && focused.disabled) {
    const next = { locate: element('stop'), stop: element('locate') }[focused.id] ?? focused;
    if (next.disabled) {
      lockedFocus = next;
    } else {
      next.focus();
    }
  }
  if (lockedFocus !== null && !lockedFocus.disabled) {
    if ([document.body, null, lockedFocus].includes(document.activeElement)) {
      lockedFocus.focus();
    }
    lockedFocus = null;
  }
  // Busy while a result waits for its data.
  document.querySelector('main').toggleAttribute('aria-busy', state.ostn15.status === 'loading');
  setHidden(element('following'), !state.following);
  element('follow-bar').classList.toggle('following', state.following);
}

// The fields show what the result is made from and its answer on the other side (the
// reference, or the position in the chosen notation); a refusal empties the other side,
// so that an earlier answer never stands beside it looking like this one's. Fields typed
// in since are the person's, and stay as typed.
function renderFields(derived) {
  const { source } = state;
  if (source === null || state.edited) {
    return;
  }
  const position = derived.answer ?? derived.position;
  const [latitude, longitude] = position === undefined ? ['', ''] : anglesOf(position);
  if (source.kind === 'reference') {
    setValue(refInput, source.text);
  } else {
    setValue(refInput, derived.answer?.gridRef ?? '');
  }
  if (source.kind === 'position') {
    setValue(latInput, source.latitude);
    setValue(lonInput, source.longitude);
  } else {
    setValue(latInput, latitude);
    setValue(lonInput, longitude);
  }
}

// The message: the result's refusal by the field at fault, else the fix's loss, else the
// last action's notice. A new refusal found by a button takes the person to the field.
function renderMessage(derived, fresh) {
  let text = derived?.error ?? '';
  const field = text === '' ? null : derived.field;
  if (text === '' && state.source?.kind === 'fix') {
    text = state.lost;
  }
  if (text === '') {
    text = state.notice;
  }
  showMessage(text, field, fresh);
}

// The message, next to the field it is about (null: about none), which is marked
// invalid and described by it; an empty text takes it back and unmarks every field.
function showMessage(text, field = null, fresh = true) {
  for (const input of [refInput, latInput, lonInput]) {
    if (input === field && text !== '') {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', 'message');
    } else {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
    }
  }
  setText(message, text);
  const place = field !== null && text !== '' ? (field.closest('.row') ?? field) : messageHome;
  if (place.nextElementSibling !== message) {
    place.after(message);
  }
  // The person goes on where the fault is, not on the button that found it.
  if (fresh && field !== null && text !== '' && document.activeElement?.tagName === 'BUTTON') {
    field.focus();
  }
}

// The result panel, derived whole: the reference, the position in every notation, the
// grid metres, for a fix its accuracy, age and height, what made it, the way to the
// target, the map's mark and the address that opens it again.
function renderResult(derived, fresh) {
  const answer = derived?.answer;
  if (answer === undefined) {
    shown = null;
    setHidden(element('result'), true);
    setText(element('announcement'), '');
    renderFixRows(null);
    renderTarget(undefined);
    renderMark(null);
    return;
  }
  shown = { ref: answer.gridRef, position: answer, link: derived.link,
            transformation: state.choices.transformation };
  // The address opens this result again: a reload shows it, a copy of it gives it.
  const fragment = `#${fragmentFor(shown.link, shown.transformation)}`;
  if (location.hash !== fragment) {
    history.replaceState(null, '', fragment);
  }
  const [easting, northing] = answer.metres.split(' ');
  setText(element('result-easting'), `${metresText(easting)} m`);
  setText(element('result-northing'), `${metresText(northing)} m`);
  renderMapLink(answer.geo);
  setText(element('result-ref'), answer.gridRef);
  renderBigDigits(answer.gridRef);
  for (const notation of ['dec', 'dm', 'dms']) {
    setText(element(`result-${notation}`), breakable(answer[notation]));
  }
  renderFixRows(derived);
  setText(element('result-grid'), answer.grid);
  // The Irish grids take the position as ETRS89 by their own method, whichever
  // transformation is chosen for the National Grid; a fix taken to ETRS89 at its date
  // says so.
  const made = answer.grid === kNationalGrid ? kTransformationNames[shown.transformation]
                                             : answer.grid;
  const from = answer.epoch ? ` from WGS84 at ${Number(answer.epoch).toFixed(1)}` : '';
  setText(element('result-made'), `${made}${from}, ${derived.made}`);
  renderTarget(answer);
  setHidden(element('result'), false);
  renderMark(answer);
  if (!fresh) {
    return;
  }
  // In view, also in landscape and with the keyboard up; at the next frame, once the map
  // has drawn its part, so that the page is laid out once.
  requestAnimationFrame(() => element('result').scrollIntoView({ block: 'nearest' }));
  // A fix announces a new reference only: a walker standing in one square hears it once.
  const isFix = state.source.kind === 'fix';
  if (!isFix || answer.gridRef !== rendered.ref) {
    element('announcement').textContent = `${answer.gridRef}, ${answer[state.choices.notation]}`;
  }
  rendered.ref = answer.gridRef;
  if (!isFix) {
    // Kept once the result is painted, so that the list's new layout waits for a later
    // frame; at once in a hidden page, which paints no frame.
    const entry = recentEntry();
    if (document.visibilityState === 'hidden') {
      keepEntry(entry);
    } else {
      requestAnimationFrame(() => setTimeout(() => keepEntry(entry)));
    }
  }
}

// A fix's own rows: its accuracy, its age and its height; none for another result.
function renderFixRows(derived) {
  const accuracy = derived?.accuracy;
  const known = accuracy !== undefined;
  for (const id of ['accuracy-term', 'accuracy']) {
    setHidden(element(id), !known);
  }
  setText(element('accuracy'), known ? accuracyText(accuracy) : '');
  renderFixAge();
  renderHeight(known ? derived.answer : null);
}

// The fix's age: "now" while it is followed and not lost, else how old it is, counted on
// every second.
function renderFixAge() {
  const isFix = shown !== null && state.source?.kind === 'fix';
  setHidden(element('fix-term'), !isFix);
  setHidden(element('fix-age'), !isFix);
  const ageing = isFix && (!state.following || state.lost !== '');
  if (isFix) {
    const seconds = ageing ? Math.round((Date.now() - state.fix.time) / 1000) : 0;
    setText(element('fix-age'), seconds < 1 ? 'now' : `last fix ${seconds} s ago`);
  }
  if (ageing && ageTimer === 0) {
    ageTimer = setInterval(renderFixAge, 1000);
  } else if (!ageing && ageTimer !== 0) {
    clearInterval(ageTimer);
    ageTimer = 0;
  }
}

// The fix's height, where the phone gives one: the altitude above the WGS84 ellipsoid,
// as GPS measures it, made a height above the local sea-level datum by OSGM15 (the same
// geoid under either transformation), with the phone's vertical accuracy.
function renderHeight(answer) {
  const coords = answer === null ? null : state.fix.position.coords;
  const known = typeof coords?.altitude === 'number';
  for (const id of ['height-term', 'height', 'height-note']) {
    setHidden(element(id), !known);
  }
  let text = '';
  if (known && state.osgm15.status === 'loading') {
    const { percent } = state.osgm15;
    text = `Loading the geoid, OSGM15 (5.1 MB)${percent === null ? '' : `: ${percent} %`}`;
  } else if (known && state.osgm15.status === 'failed') {
    text = 'No height: the geoid, OSGM15, needs the network once';
  } else if (known) {
    const { altitudeAccuracy } = coords;
    const accuracy = typeof altitudeAccuracy === 'number' ? ` ± ${Math.round(altitudeAccuracy)} m` : '';
    text = answer.height ? `${Math.round(Number(answer.height))} m${accuracy} above sea level (${answer.datum})`
                         : `No height: ${answer.heightError}`;
  }
  setText(element('height-value'), text);
}

// The result's grid point on the map, with the square its reference names, kept in the
// middle while following. The map is the National Grid's: a point of the Irish grids is
// not put on it.
function renderMark(answer) {
  const onMap = answer !== null && answer.grid === kNationalGrid;
  const key = onMap ? `${answer.metres} ${answer.gridRef} ${state.following}` : '';
  if (map === null || key === rendered.mark) {
    return;
  }
  rendered.mark = key;
  if (!onMap) {
    map.unmark();
    return;
  }
  const [easting, northing] = answer.metres.split(' ').map(Number);
  map.mark(easting, northing, answer.gridRef.replace(/[^0-9]/g, '').length, answer.gridRef,
           state.following);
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

// The target field's own message: a target that does not read is marked invalid there;
// a target before any result waits for one.
function showTargetMessage(text, invalid) {
  const input = element('target');
  setText(element('target-message'), text);
  if (invalid) {
    input.setAttribute('aria-invalid', 'true');
    input.setAttribute('aria-describedby', 'target-message');
  } else {
    input.removeAttribute('aria-invalid');
    input.removeAttribute('aria-describedby');
  }
}

// The target, when one is typed: its mark on the map where it lies on the National Grid,
// and the way to it from the result's answer (undefined: no result), once way.js is in.
function renderTarget(answer) {
  const text = state.target.trim();
  // A reference of OSTN15 reads once its data is in.
  const readable = text !== '' &&
                   (state.choices.transformation !== 'ostn15' || state.ostn15.status === 'loaded');
  const target = readable ? readTarget(text) : null;
  const good = target !== null && target.error === undefined;
  renderMapTarget(good && target.grid === kNationalGrid ? target : null);
  if (target !== null && !good) {
    showTargetMessage(`Target: ${target.error}`, true);
  } else {
    showTargetMessage(text !== '' && answer === undefined
                          ? 'The way to the target shows with the next result' : '', false);
  }
  const wanted = good && answer !== undefined;
  if (wanted && way === null && !wayFailed) {
    loadWay();
  }
  const shows = wanted && (way !== null || wayFailed);
  for (const id of ['distance-term', 'distance']) {
    setHidden(element(id), !shows);
  }
  const magnetic = shows && way !== null ? renderWay(answer, target) : null;
  setHidden(element('bearing-term'), !shows || way === null);
  setHidden(element('bearing'), !shows || way === null);
  if (shows && way === null) {
    setText(element('distance'), 'The way to a target could not be loaded');
  }
  renderArrow(magnetic);
}

// way.js, fetched the first time a target has a result to go from.
function loadWay() {
  wayLoading ??= import('./way.js').then((loaded) => {
    way = loaded;
  }, () => {
    wayFailed = true;
  }).finally(render);
}

// The way from the answer's position to the target: the distance along the ellipsoid,
// and the bearing on the grid (from the eastings and northings), from true north (the
// geodesic's) and from magnetic north (the World Magnetic Model's declination today).
// Returns the magnetic bearing, or null where there is none.
function renderWay(from, target) {
  const [fromLatitude, fromLongitude] = from.geo.split(',').map(Number);
  const [toLatitude, toLongitude] = target.geo.split(',').map(Number);
  const [fromEasting, fromNorthing] = from.metres.split(' ').map(Number);
  const [toEasting, toNorthing] = target.metres.split(' ').map(Number);
  const { distance, bearing } = way.inverse(fromLatitude, fromLongitude, toLatitude, toLongitude);
  setText(element('distance'),
          distance < 1000 ? `${Math.round(distance)} m` : `${(distance / 1000).toFixed(2)} km`);
  if (distance < 0.5) {
    setText(element('bearing'), 'none: the target is here');
    return null;
  }
  const grid = (Math.atan2(toEasting - fromEasting, toNorthing - fromNorthing) * 180) / Math.PI;
  const bearings = `${compass(grid)} grid, ${compass(bearing)} true`;
  announceWay(distance, grid);
  let declination;
  try {
    declination = way.declination(fromLatitude, fromLongitude, new Date());
  } catch {
    // Outside the years of the World Magnetic Model the page carries.
    setText(element('bearing'),
            `${bearings}; no magnetic bearing: the World Magnetic Model here does not cover this date`);
    return null;
  }
  setText(element('bearing'), `${bearings}, ${compass(bearing - declination)} magnetic`);
  return bearing - declination;
}

// The way to the target is announced when it changes by a step a walker notices: a
// tenth of the distance (at least 20 m) or 10 degrees of bearing.
function announceWay(distance, grid) {
  const last = rendered.way;
  const turn = last === null ? 180 : Math.abs(((grid - last.grid + 540) % 360) - 180);
  const step = last === null ? Infinity : Math.abs(distance - last.distance);
  if (last !== null && step < Math.max(20, last.distance / 10) && turn < 10) {
    return;
  }
  rendered.way = { distance, grid };
  announce(`Target ${element('distance').textContent}, ${compass(grid)} grid`);
}

// The arrow towards the target from the way the phone points: the magnetic bearing to the
// target against the phone's magnetic heading. Without a heading sensor, or a magnetic
// bearing, no arrow.
function renderArrow(magnetic) {
  const { heading } = state;
  const shows = heading !== null && magnetic !== null;
  setHidden(element('arrow-term'), !shows);
  setHidden(element('arrow-row'), !shows);
  if (!shows) {
    return;
  }
  const turn = ((((magnetic - heading) % 360) + 540) % 360) - 180;  // -180 to 180, right +
  const degrees = Math.round(Math.abs(turn));
  const arrow = element('arrow');
  arrow.firstElementChild.setAttribute('transform', `rotate(${turn})`);
  arrow.setAttribute('aria-label', degrees === 0 ? 'Straight ahead'
                                   : `Turn ${degrees}° ${turn > 0 ? 'right' : 'left'}`);
}

// The target's mark on the map, and the way to it from the position.
function renderMapTarget(target) {
  const key = target === null ? '' : `${target.metres} ${target.gridRef}`;
  if (map === null || key === rendered.target) {
    return;
  }
  rendered.target = key;
  const [easting, northing] = target === null ? [] : target.metres.split(' ').map(Number);
  map.setTarget(target === null ? null : { easting, northing, reference: target.gridRef });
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
  state.heading = (degrees + (screen.orientation?.angle ?? 0)) % 360;
  render();
}

// Browsers that ask before they give the phone's orientation do so on a tap: asked when a
// target is set.
function askForHeading() {
  if (typeof DeviceOrientationEvent !== 'undefined' &&
      typeof DeviceOrientationEvent.requestPermission === 'function') {
    DeviceOrientationEvent.requestPermission().catch(() => {});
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

// Copies bytes into the core's memory for load, one of its data loaders. True when it
// took them.
function handToCore(bytes, load) {
  const buffer = core._malloc(bytes.length);
  core.HEAPU8.set(bytes, buffer);
  const taken = load(buffer, bytes.length) === 1;
  core._free(buffer);
  return taken;
}


// The data the state's result needs and the core lacks, fetched once: OSTN15's when it is
// chosen for a result, OSGM15's geoid when a fix has an altitude (the service worker
// keeps both from then on).
function askForData() {
  const { source, fix } = state;
  if (needsOstn15() && state.ostn15.status === 'absent') {
    loadOstn15();
  }
  if (source?.kind === 'fix' && typeof fix.position.coords.altitude === 'number' &&
      state.osgm15.status === 'absent') {
    loadOsgm15();
  }
}

// A grid's data into the core: grid.status is loading until the core has it (loaded) or
// it could not be fetched or taken (failed); progress(percent) as it comes, and
// done(taken), taken true, false (the core refused it) or null (the fetch failed), before
// the page is rendered again.
function loadGrid(grid, file, size, load, has, progress, done) {
  grid.status = 'loading';
  fetchData(file, size, (percent) => {
    progress(percent);
    render();
  }).then((bytes) => handToCore(bytes, load) && has() === 1, () => null).then((taken) => {
    grid.status = taken ? 'loaded' : 'failed';
    done(taken);
  }).finally(render);
}

// OSTN15's data, the progress by the Transformation choice that asked for it.
function loadOstn15() {
  const ostn15 = state.ostn15;
  ostn15.progress = 'Loading OSTN15 data (3.5 MB)';
  loadGrid(ostn15, kOstn15Data, 3507824, core._gridmere_load_ostn15, core._gridmere_has_ostn15,
           (percent) => {
             ostn15.progress = `Loading OSTN15 data (3.5 MB): ${percent} %`;
           }, (taken) => {
             ostn15.progress = taken ? 'OSTN15 data loaded' : '';
             ostn15.failure = taken === null
                 ? 'The OSTN15 data could not be loaded: OSTN15 needs the network once'
                 : 'The OSTN15 data could not be loaded';
           });
}

// OSGM15's geoid, its progress in the height row.
function loadOsgm15() {
  const osgm15 = state.osgm15;
  osgm15.percent = null;
  loadGrid(osgm15, kOsgm15Data, 5123076, core._gridmere_load_osgm15, core._gridmere_has_osgm15,
           (percent) => {
             osgm15.percent = percent;
           }, () => {});
}

// A new source of the result, which the fields show from now on; the last notice goes.
function takeSource(source) {
  state.source = source;
  state.edited = false;
  state.notice = '';
}

// A conversion the person asked for: its source, which the fields show from now on. Data
// that failed to come is asked for again.
function convert(source) {
  takeSource(source);
  state.conversion += 1;
  if (state.ostn15.status === 'failed') {
    state.ostn15.status = 'absent';
  }
  render();
}

// A new choice. A notation shows the same result; a typed position's fields show it in
// the new notation too, and it is made from then on from the exact doubles they were
// read as. Figures or a transformation make the result again, unless the fields have
// been typed in since: it would be of texts no longer there, so it goes.
function choose(name, value) {
  state.choices[name] = value;
  remember(name, value);
  if (name === 'notation') {
    if (!state.edited && state.source?.kind === 'position' && shown !== null) {
      state.source = { kind: 'whole', text: shown.position.geo };
    }
  } else if (state.edited) {
    state.source = null;
  }
  if (name === 'transformation' && state.ostn15.status === 'failed') {
    state.ostn15.status = 'absent';
  }
  render();
}

// A point tapped on the map: its square of digits converted as a typed reference is.
// Following pauses, so that the next fix does not take its place.
function convertPoint(easting, northing, digits) {
  pauseFollowing('you tapped the map');
  convert({ kind: 'point', easting, northing, digits });
}

// The device's position, while it is followed (each fix is the result) or once when one
// fix was asked for. Its age counts from when the device took it (a kept fix may be a few
// seconds old), never from the future.
function onPosition(position) {
  if (!state.following && !state.locating) {
    return;
  }
  state.locating = false;
  state.fix = { position, time: Math.min(Date.now(), position.timestamp ?? Date.now()) };
  state.fixes += 1;
  state.lost = '';
  takeSource({ kind: 'fix' });
  if (state.osgm15.status === 'failed') {
    state.osgm15.status = 'absent';  // asked for again with the next fix
  }
  render();
}

const kInsecure = 'Your position needs a secure (https) page';

// A fix that does not come: the last one stays with its age and the loss, while it is
// shown; else a refusal in place of any result. A refused permission stops following.
function positionFailure(error) {
  state.locating = false;
  const loss = error.code === error.TIMEOUT ? 'No position yet: waiting for a fix'
                                            : 'No position: the device has no fix';
  if (error.code !== error.PERMISSION_DENIED && state.source?.kind === 'fix' && shown !== null) {
    state.lost = loss;
    render();
    return;
  }
  if (error.code === error.PERMISSION_DENIED) {
    stopWatching();
  }
  convert({ kind: 'refusal',
            text: error.code !== error.PERMISSION_DENIED ? loss
                  : window.isSecureContext ? 'Position refused: this page may not use your location'
                                           : kInsecure });
}

function startWatching() {
  if (!('geolocation' in navigator)) {
    state.notice = 'This browser gives no position';
    render();
    return;
  }
  if (!window.isSecureContext) {
    convert({ kind: 'refusal', text: kInsecure });
    return;
  }
  state.notice = '';
  if (!element('keep-following').checked) {
    // One fix, and the receiver may rest: a fix the device took a few seconds ago will do.
    state.locating = true;
    announce('Finding your position');
    navigator.geolocation.getCurrentPosition(onPosition, positionFailure,
                                             { enableHighAccuracy: true, maximumAge: 5000,
                                               timeout: 30000 });
    return;
  }
  state.following = true;
  watchId = navigator.geolocation.watchPosition(onPosition, positionFailure,
                                                { enableHighAccuracy: true, maximumAge: 0,
                                                  timeout: 30000 });
  render();
  keepAwake();
}

function stopWatching() {
  if (watchId !== null) {
    navigator.geolocation.clearWatch(watchId);
    watchId = null;
  }
  state.following = false;
  state.lost = '';
  render();
  releaseWakeLock();
}

// Typing, a map tap or a link pause following, so that the next fix does not write over
// what the person did; "Use my position" resumes.
function pauseFollowing(reason) {
  if (!state.following) {
    return;
  }
  stopWatching();
  announce(`Paused: ${reason}`);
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

// The result shown as an entry of Recent, under name when there is one.
function recentEntry(name = '') {
  return { link: shown.link, text: `${shown.ref} ${shown.position[state.choices.notation]}`,
           transformation: shown.transformation, name: name || undefined };
}

// An entry into Recent, first; an entry of the same link and transformation goes, its
// name kept if this one has none.
function keepEntry(entry) {
  const same = (old) => old.link === entry.link && old.transformation === entry.transformation;
  const earlier = recentList();
  keepRecent([{ ...entry, name: entry.name ?? earlier.find(same)?.name },
              ...earlier.filter((old) => !same(old))]);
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


function releaseWakeLock() {
  wakeLock?.release().catch(() => {});
  wakeLock = null;
}

// The screen kept on while following, where the browser can and the walker wants it.
// The browser lets the lock go whenever the page is hidden; it is asked for again when
// the page comes back.
function keepAwake() {
  if (!state.following || !element('keep-awake').checked || document.visibilityState !== 'visible' ||
      (wakeLock !== null && !wakeLock.released)) {
    return;
  }
  navigator.wakeLock?.request('screen').then((lock) => {
    if (!state.following) {
      lock.release().catch(() => {});
      return;
    }
    wakeLock = lock;
  }).catch(() => {});
}


// The reference alone, as large as the screen allows, for reading at arm's length or
// calling out on a radio: each group on a line of its own. It follows every result,
// each fix while following too.
function renderBigDigits(ref) {
  const lines = element('big-ref');
  if (lines.getAttribute('aria-label') === ref) {
    return;
  }
  lines.replaceChildren(...ref.split(' ').map((group) => {
    const line = document.createElement('span');
    line.textContent = group;
    return line;
  }));
  lines.setAttribute('aria-label', ref);
}

// A phone hands a geo: link to its map app; a desktop has none for it, and gets the
// place on OpenStreetMap's site instead, in a new tab.
function renderMapLink(geo) {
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
    state.notice = 'Copying is not allowed here';
    render();
  }
}


// A link's conversion: #ref=REFERENCE or #pos=POSITION, URL-encoded, and the
// transformation that made it when not Helmert (&transformation=ostn15). Following
// pauses: the link's answer stays until "Use my position".
function openLink() {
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
  pauseFollowing('you opened a link');
  if (match[3] !== undefined) {
    state.choices.transformation = match[3];
    remember('transformation', match[3]);
  }
  convert(match[1] === 'ref' ? { kind: 'reference', text } : { kind: 'whole', text });
}

// The choices remembered on the device, and each radio button's change.
function restoreChoices() {
  for (const name of kChoices) {
    const saved = recall(name);
    for (const radio of document.querySelectorAll(`input[name="${name}"]`)) {
      if (radio.checked) {
        state.choices[name] = radio.value;
      }
      radio.addEventListener('change', () => choose(name, radio.value));
    }
    if (document.querySelector(`input[name="${name}"][value="${saved}"]`) !== null) {
      state.choices[name] = saved;
    }
  }
}

function connect() {
  // Typing in a field makes it the person's: nothing writes over it, following pauses,
  // and a conversion still waiting for its data is overtaken (it would answer texts no
  // longer there).
  for (const input of [refInput, latInput, lonInput]) {
    input.addEventListener('input', () => {
      state.edited = true;
      if (needsOstn15()) {
        state.source = null;
      }
      pauseFollowing('you are typing');
      render();
    });
  }
  // A whole position pasted into either angle's field fills both, as the target field and
  // links read it; typed, each field stays one angle of its own.
  for (const input of [latInput, lonInput]) {
    input.addEventListener('paste', (event) => {
      const read = readPositionText(event.clipboardData?.getData('text') ?? '');
      if (read.error === undefined) {
        event.preventDefault();
        [latInput.value, lonInput.value] = anglesOf(read);
        input.dispatchEvent(new Event('input'));
      }
    });
  }
  element('to-grid-ref').addEventListener('submit', (event) => {
    event.preventDefault();
    convert({ kind: 'position', latitude: latInput.value, longitude: lonInput.value });
  });
  element('to-lat-long').addEventListener('submit', (event) => {
    event.preventDefault();
    convert({ kind: 'reference', text: refInput.value });
  });
  window.addEventListener('deviceorientationabsolute', onOrientation);
  window.addEventListener('deviceorientation', onOrientation);
  const target = element('target');
  const setTarget = () => {
    state.target = target.value;
    remember('target', target.value);
    render();
  };
  element('to-target').addEventListener('submit', (event) => {
    event.preventDefault();
    askForHeading();
    setTarget();
  });
  target.addEventListener('change', setTarget);
  element('locate').addEventListener('click', startWatching);
  element('stop').addEventListener('click', stopWatching);
  element('big-digits').addEventListener('click', () => element('big').showModal());
  element('big-close').addEventListener('click', () => element('big').close());
  // The settings, remembered on the device: following the position as the walker moves
  // (else Use my position gives one fix), and the screen kept on while following.
  for (const id of ['keep-following', 'keep-awake']) {
    const box = element(id);
    box.checked = recall(id) !== 'off';
    box.addEventListener('change', () => remember(id, box.checked ? 'on' : 'off'));
  }
  const awake = element('keep-awake');
  awake.addEventListener('change', () => {
    if (awake.checked) {
      keepAwake();
    } else {
      releaseWakeLock();
    }
  });
  document.addEventListener('visibilitychange', keepAwake);
  element('copy-ref').addEventListener('click', () => copy(shown.ref));
  element('copy-position').addEventListener('click',
                                            () => copy(shown.position[state.choices.notation]));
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
    keepEntry(recentEntry(name.value.trim()));
    announce(`Saved ${entryLabel(recentList()[0])}`);
    name.value = '';
  });
  if (typeof navigator.share === 'function') {
    const share = element('share');
    share.hidden = false;
    share.addEventListener('click', () => {
      navigator.share({ title: 'Gridmere',
                        text: `${shown.ref}\n${shown.position[state.choices.notation]}`,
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
  render();
}

function warmCore() {
  toLatLongText(0, 'TG 51409 13177');
  toGridText(0, '52:39:27.253N', '001:43:04.220E', 0);
  toGridWholeText('52.6575, 1.7179', 10);
  readPositionText('52.6575, 1.7179');
  result(core._gridmere_to_grid(0, 10, 52.6575, 1.7179, NaN, 2027));
  result(core._gridmere_to_latlong_point(0, 6, 651409, 313177));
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
  document.documentElement.dataset.ready = 'true';
  // The core's first call of each kind compiles its code: made once while the page is
  // idle, so that the person's first conversion does not wait for it.
  (window.requestIdleCallback ?? setTimeout)(warmCore);
  render();
  showMap();
  openLink();
  window.addEventListener('hashchange', openLink);
}

restoreChoices();
state.target = recall('target') ?? '';
element('target').value = state.target;
connect();
showRecent();
render();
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
