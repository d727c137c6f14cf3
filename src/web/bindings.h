// SPDX-License-Identifier: MIT
// The page's whole view of the core: a small C interface that the WebAssembly module
// exports, over the library's public API alone. Texts cross it as UTF-8, the library's
// own, written and read by the runtime's stringToUTF8 and UTF8ToString. Each result is
// a NUL-terminated UTF-8 text of lines separated by '\n', valid until the next call of
// any of the conversions. What a conversion means is the library's Request: the page's
// choices resolve into one, as the command line's options do.
//
// A result is seven lines: the reference, then the position in the notations
// dd:mm:ss.ss, dd:mm.mm and dd.dd (gridmere-cli's to-latlong --format dms, dm, dec),
// then "latitude,longitude" in signed degrees (for a geo: link), "easting northing"
// in metres, numbers in plain notation, and the grid's name ("National Grid", "Irish
// Grid (TM75, EPSG:1953 Helmert, about 1 m)"); or one line: the message of a refusal,
// in the program's words. Every conversion is on the grid of the place, as
// gridmere-cli's --grid auto: the Irish Grid in Ireland and its waters, the National
// Grid elsewhere, and a reference of one letter is read as the Irish Grid's.
#pragma once

#include <cstdint>

extern "C" {

// Values of transformation: Helmert reads and writes WGS84 positions, OSTN15 ETRS89
// ones (gridmere-cli's --transform ostn15), which needs its data first
// (gridmere_load_ostn15).
enum GridmereTransformation : std::int32_t { kGridmereHelmert = 0, kGridmereOstn15 = 1 };

// The latitude box's text (latitudeLength bytes) read as one latitude and the
// longitude box's as one longitude, each on its own, converted to a reference of
// figures 2, 4, 6, 8 or 10 (each half truncated, as gridmere-cli's --digits); any
// other value of figures gives the rounded ten-figure reference of gridmere-cli's
// default.
const char* gridmere_to_grid_text(std::int32_t transformation, std::int32_t figures,
                                  const char* latitude, std::int32_t latitudeLength,
                                  const char* longitude, std::int32_t longitudeLength);

// As gridmere_to_grid_text for a whole position in one text (length bytes),
// in any notation gridmere-cli's to-grid reads: a link's.
const char* gridmere_to_grid_whole_text(std::int32_t transformation, std::int32_t figures,
                                        const char* text, std::int32_t length);

// As gridmere_to_grid_text for the device's fix: WGS84 in signed degrees, its altitude
// above the WGS84 ellipsoid (metres; NaN for none) and its epoch (the decimal year of
// its timestamp). Under OSTN15, and on the Irish grids, the fix goes through its
// country's chain from WGS84 at its epoch to ETRS89; under Helmert on the National Grid
// the Helmert set reads it. Four lines follow the seven: the height above the local
// sea-level datum (OSGM15, which needs its data: gridmere_load_osgm15) and the datum's
// name, or both empty; the height's refusal where it has one ("Height outside OSGM15"),
// else empty; and the epoch of the chain taken, or empty.
const char* gridmere_to_grid(std::int32_t transformation, std::int32_t figures, double latitude,
                             double longitude, double altitude, double epoch);

// The reference text (length bytes) to the position of the point it names, as
// gridmere-cli's to-latlong: the centre of a square of 0 to 8 digits, the metre point
// of a ten-figure reference; the reference line is the square's, at the length it was
// typed ("TG 514 131", "TQ").
const char* gridmere_to_latlong_text(std::int32_t transformation, const char* text,
                                     std::int32_t length);

// The square of figures digits (0 for the letters alone, or 2, 4, 6, 8 or 10) that
// holds the grid point (metres) converted as gridmere_to_latlong_text converts its
// reference: a point tapped on the map. Off the grid, the refusal.
const char* gridmere_to_latlong_point(std::int32_t transformation, std::int32_t figures,
                                      double easting, double northing);

// The reference of the square of figures digits that holds the grid point (metres), as
// the result's first line writes it ("TG", "TG 5 1"); an empty text off the grid. Only
// a text: the map's letters and the names of what it shows.
const char* gridmere_grid_ref_text(double easting, double northing, std::int32_t figures);

// The position in signed degrees (the device's fix) in every notation, for showing it
// where it has no reference: the result's lines, the reference line empty and the
// easting and northing 0.
const char* gridmere_position_text(double latitude, double longitude);

// A whole position text (length bytes) in any notation gridmere-cli's to-grid reads,
// read alone and shown as gridmere_position_text shows it; or the refusal. What a
// position pasted into one field fills both with.
const char* gridmere_read_position_text(const char* text, std::int32_t length);

// Hands the packed OSTN15 shifts (size bytes at data, copied) to the core. 1 when they
// are a packed grid and OSTN15 converts from now on, else 0 (also when data was
// already given).
std::int32_t gridmere_load_ostn15(const std::uint8_t* data, std::int32_t size);

// 1 once OSTN15 converts (its data loaded), else 0.
std::int32_t gridmere_has_ostn15();

// As gridmere_load_ostn15 and gridmere_has_ostn15 for the packed OSGM15 geoid.
std::int32_t gridmere_load_osgm15(const std::uint8_t* data, std::int32_t size);
std::int32_t gridmere_has_osgm15();

}  // extern "C"
