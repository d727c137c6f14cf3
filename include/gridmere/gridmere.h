/* SPDX-License-Identifier: MIT */
/* Gridmere's C interface: latitude/longitude to Ordnance Survey National Grid
 * easting/northing and back, one point or n at once, and grid reference and position
 * texts. No C++ types cross it and nothing thrown leaves it; every function may be
 * called from any thread at once.
 *
 * Latitude and longitude are signed degrees (north and east positive): WGS84 with
 * GRIDMERE_HELMERT, ETRS89 with GRIDMERE_OSTN15, OSGB36 with GRIDMERE_NONE. Easting and
 * northing are National Grid metres. Texts are UTF-8. */
#ifndef GRIDMERE_H
#define GRIDMERE_H

#include <stddef.h>

#include "gridmere/export.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { GRIDMERE_HELMERT = 0, GRIDMERE_OSTN15 = 1, GRIDMERE_NONE = 2 }; /* transform */

/* grid: the National Grid, the Irish Grid (TM75, EPSG:29903), ITM (EPSG:2157), or, where
 * a reference text is read, by its letters (one letter: the Irish Grid). */
enum { GRIDMERE_GB = 0, GRIDMERE_IRISH = 1, GRIDMERE_ITM = 2, GRIDMERE_AUTO = 3 };

/* point: which point of a reference's square is read. GRIDMERE_CENTRE, the default
 * reading: the centre of a square of 0 to 8 digits and a ten-figure reference's metre
 * point, so that each converts back to its own reference; GRIDMERE_CORNER: the
 * south-west corner; GRIDMERE_CENTRE_ALWAYS: the centre, also of a ten-figure one. */
enum { GRIDMERE_CENTRE = 0, GRIDMERE_CORNER = 1, GRIDMERE_CENTRE_ALWAYS = 2 };

/* digits of a reference written: GRIDMERE_ROUNDED for the ten-figure reference rounded
 * to the metre (the default everywhere), else 0 or 2..10, truncated. */
#define GRIDMERE_ROUNDED (-1)

enum { GRIDMERE_LATITUDE = 0, GRIDMERE_LONGITUDE = 1 };                            /* axis */
enum { GRIDMERE_LATLON = 0, GRIDMERE_LONLAT = 1 };                                 /* order */
enum { GRIDMERE_DMS = 0, GRIDMERE_DM = 1, GRIDMERE_DEC = 2, GRIDMERE_SIGNED = 3 }; /* format */

/* kind of a text for gridmere_explain */
enum {
  GRIDMERE_TEXT_GRID_REF = 0,
  GRIDMERE_TEXT_POSITION = 1,
  GRIDMERE_TEXT_POSITION_LONLAT = 2,
  GRIDMERE_TEXT_LATITUDE = 3,
  GRIDMERE_TEXT_LONGITUDE = 4
};

/* Statuses; gridmere_message() names each. */
enum {
  GRIDMERE_OK = 0,
  GRIDMERE_LATITUDE_DIRECTION = 1,
  GRIDMERE_LONGITUDE_DIRECTION = 2,
  GRIDMERE_INVALID_LATITUDE = 3,
  GRIDMERE_INVALID_LONGITUDE = 4,
  GRIDMERE_OUTSIDE_GRID = 5,
  GRIDMERE_INVALID_GRID_LETTERS = 6,
  GRIDMERE_BAD_GRID_REFERENCE = 7,
  GRIDMERE_OUTSIDE_OSTN15_AREA = 8,
  GRIDMERE_OSTN15_UNAVAILABLE = 9,
  GRIDMERE_LATITUDE_MISSING = 10,
  GRIDMERE_LONGITUDE_MISSING = 11,
  GRIDMERE_EASTING_MISSING = 12,
  GRIDMERE_NORTHING_MISSING = 13,
  GRIDMERE_INVALID_ARGUMENT = 14,
  GRIDMERE_NO_ROOM = 15,
  GRIDMERE_INVALID_TEXT = 16,
  GRIDMERE_OUT_OF_MEMORY = 17,
  GRIDMERE_GRID_REFERENCE_MISSING = 18,
  GRIDMERE_OUTSIDE_IRISH_GRID = 19,
  GRIDMERE_OUTSIDE_ITM = 20,
  GRIDMERE_INVALID_IRISH_GRID_LETTER = 21,
  GRIDMERE_BAD_IRISH_GRID_REFERENCE = 22,
  GRIDMERE_BAD_ITM_COORDINATES = 23,
  GRIDMERE_HEIGHT_OUTSIDE_OSGM15 = 24,
  GRIDMERE_INVALID_HEIGHT = 25,
  GRIDMERE_INVALID_EPOCH = 26
};

/* The vertical datums of heights above sea level (OSGM15), by the Ordnance Survey's flags. */
enum {
  GRIDMERE_DATUM_NONE = 0,
  GRIDMERE_DATUM_ODN = 1,          /* Ordnance Datum Newlyn: Great Britain */
  GRIDMERE_DATUM_ST_MARYS = 2,     /* the Isles of Scilly */
  GRIDMERE_DATUM_DOUGLAS02 = 3,    /* the Isle of Man */
  GRIDMERE_DATUM_STORNOWAY = 4,    /* the Outer Hebrides */
  GRIDMERE_DATUM_LERWICK = 6,      /* Shetland */
  GRIDMERE_DATUM_ORKNEY = 7,       /* Orkney */
  GRIDMERE_DATUM_MALIN_HEAD = 13,  /* the Republic of Ireland */
  GRIDMERE_DATUM_BELFAST = 14,     /* Northern Ireland */
  GRIDMERE_DATUM_ODN_OFFSHORE = 15 /* the sea beyond about 2 km from Great Britain's coasts */
};

/* Each returns 0 on success, else a status that gridmere_message() names; the outputs
 * are written only on success. Latitude -90..90, longitude -180..180; a point off the
 * National Grid (0 <= easting < 700000, 0 <= northing < 1300000) fails. */
GRIDMERE_API int gridmere_to_grid(double latitude, double longitude, int transform, double* easting,
                                  double* northing);
GRIDMERE_API int gridmere_to_latlong(double easting, double northing, int transform,
                                     double* latitude, double* longitude);

/* As gridmere_to_grid, with the grid's meridian convergence (degrees, grid north's
 * bearing clockwise from true north) and point scale factor at the position. */
GRIDMERE_API int gridmere_to_grid_factors(double latitude, double longitude, int transform,
                                          double* easting, double* northing, double* convergence,
                                          double* scale);

/* n points; a status for each (a failed point's outputs are NaN); threads 0 = the cores
 * the process may use; returns how many failed (all n for a null pointer or an unknown
 * transform). */
GRIDMERE_API size_t gridmere_to_grid_n(size_t n, const double* latitude, const double* longitude,
                                       int transform, int threads, double* easting,
                                       double* northing, int* status);
GRIDMERE_API size_t gridmere_to_latlong_n(size_t n, const double* easting, const double* northing,
                                          int transform, int threads, double* latitude,
                                          double* longitude, int* status);

/* As the two above for points at strides in bytes (sizeof(double) for an array, 16 for
 * one coordinate of an interleaved x/y array, as proj_trans_generic takes them); the
 * outputs may be the inputs (in place). status is an array of n. */
GRIDMERE_API size_t gridmere_to_grid_strided(size_t n, const double* latitude,
                                             size_t latitude_stride, const double* longitude,
                                             size_t longitude_stride, int transform, int threads,
                                             double* easting, size_t easting_stride,
                                             double* northing, size_t northing_stride, int* status);
GRIDMERE_API size_t gridmere_to_latlong_strided(size_t n, const double* easting,
                                                size_t easting_stride, const double* northing,
                                                size_t northing_stride, int transform, int threads,
                                                double* latitude, size_t latitude_stride,
                                                double* longitude, size_t longitude_stride,
                                                int* status);

/* The reference of the square of digits (0 for the letters alone, or 2..10 in all)
 * holding the point, truncated to its south-west corner as --digits writes it; or, for
 * GRIDMERE_ROUNDED, the ten-figure reference rounded to the metre. "TG 51409 13177",
 * UTF-8, NUL-terminated; fails (GRIDMERE_NO_ROOM) if it does not fit in size bytes. */
GRIDMERE_API int gridmere_grid_ref(double easting, double northing, int digits, char* out,
                                   size_t size);

/* The ten-figure reference rounded half up to the metre: what every face writes when no
 * number of digits is asked for (gridmere_grid_ref with GRIDMERE_ROUNDED). */
GRIDMERE_API int gridmere_grid_ref_rounded(double easting, double northing, char* out, size_t size);

/* Any reference the command line reads, at the point that point picks (GRIDMERE_CENTRE,
 * GRIDMERE_CORNER, GRIDMERE_CENTRE_ALWAYS), and its digits in all (0 for letters alone, 6
 * for "TQ 302 796", 10 for a ten-figure or numeric reference). */
GRIDMERE_API int gridmere_parse_grid_ref_point(const char* text, int point, double* easting,
                                               double* northing, int* digits);

/* gridmere_parse_grid_ref_point with GRIDMERE_CENTRE, the default reading. */
GRIDMERE_API int gridmere_parse_grid_ref(const char* text, double* easting, double* northing,
                                         int* digits);

/* The square a reference names: its south-west corner, its side in metres (1 to
 * 100000; 0 for a numeric reference, which names a point) and its digits in all. */
GRIDMERE_API int gridmere_parse_grid_square(const char* text, double* easting, double* northing,
                                            double* size, int* digits);

/* Any position text the command line reads, in signed degrees; a pair without
 * hemisphere letters is latitude, longitude (order GRIDMERE_LATLON) or longitude,
 * latitude (GRIDMERE_LONLAT, GeoJSON's and WKT's order). */
GRIDMERE_API int gridmere_parse_position(const char* text, double* latitude, double* longitude);
GRIDMERE_API int gridmere_parse_position_order(const char* text, int order, double* latitude,
                                               double* longitude);

/* One angle of axis (GRIDMERE_LATITUDE or GRIDMERE_LONGITUDE), as a column of latitudes
 * or longitudes holds it, read as the command line reads such a column. */
GRIDMERE_API int gridmere_parse_angle(const char* text, int axis, double* angle);

/* angle (degrees) of axis in format (GRIDMERE_DMS "52:39:28.716N", GRIDMERE_DM,
 * GRIDMERE_DEC, GRIDMERE_SIGNED "-0.1246000000"), the last part with decimals (0..17;
 * -1 for the notation's own), NUL-terminated in out. */
GRIDMERE_API int gridmere_format_angle(double angle, int axis, int format, int decimals, char* out,
                                       size_t size);

/* n texts read in a batch, as the single readers read them, on threads; a failed text's
 * numbers are NaN (and 0 digits); returns how many failed. */
GRIDMERE_API size_t gridmere_parse_grid_ref_n(size_t n, const char* const* texts, int point,
                                              int threads, double* easting, double* northing,
                                              int* digits, int* status);
GRIDMERE_API size_t gridmere_parse_position_n(size_t n, const char* const* texts, int order,
                                              int threads, double* latitude, double* longitude,
                                              int* status);

GRIDMERE_API size_t gridmere_parse_angle_n(size_t n, const char* const* texts, int axis,
                                           int threads, double* angle, int* status);

/* n references as gridmere_grid_ref writes them, each in a field of width bytes of out
 * (NUL-padded, an empty field where a point fails); returns how many failed. */
GRIDMERE_API size_t gridmere_grid_ref_n(size_t n, const double* easting, const double* northing,
                                        int digits, int threads, char* out, size_t width,
                                        int* status);

/* The whole message for text read as kind (GRIDMERE_TEXT_...): the reading's status is
 * returned and its message with what is wrong written to out, as every face says it:
 * "Bad OS grid reference: the easting and northing need the same number of digits";
 * "OK" when the text reads. GRIDMERE_NO_ROOM if out is too small. */
GRIDMERE_API int gridmere_explain(const char* text, int kind, char* out, size_t size);

/* As gridmere_explain, for the conversion of one point on grid (GRIDMERE_GB, _IRISH or
 * _ITM) as gridmere_to_grid_in and gridmere_to_latlong_in convert it: "Invalid
 * latitude entered: 95", "Position outside OS grid range: in Ireland, where the Irish
 * Grid holds"; "OK" when it converts. */
GRIDMERE_API int gridmere_explain_to_grid(int grid, double latitude, double longitude,
                                          int transform, char* out, size_t size);
GRIDMERE_API int gridmere_explain_to_latlong(int grid, double easting, double northing,
                                             int transform, char* out, size_t size);

/* The grids of the British Isles. The National Grid holds in Great Britain, the Isle of
 * Man and their seas (GRIDMERE_OUTSIDE_GRID on other countries' land, within 5 km of
 * it); the Irish Grid and ITM on the island of Ireland and its waters (12 nautical
 * miles), reading ETRS89 latitude and longitude (with GRIDMERE_HELMERT or
 * GRIDMERE_OSTN15; a WGS84 position is taken as ETRS89, within about a metre of it) and
 * refusing GRIDMERE_NONE. Each function is the one without _in on grid (GRIDMERE_GB,
 * GRIDMERE_IRISH or GRIDMERE_ITM); GRIDMERE_AUTO only where a text is read. */
GRIDMERE_API int gridmere_to_grid_in(int grid, double latitude, double longitude, int transform,
                                     double* easting, double* northing);
GRIDMERE_API int gridmere_to_grid_factors_in(int grid, double latitude, double longitude,
                                             int transform, double* easting, double* northing,
                                             double* convergence, double* scale);
GRIDMERE_API int gridmere_to_latlong_in(int grid, double easting, double northing, int transform,
                                        double* latitude, double* longitude);
GRIDMERE_API size_t gridmere_to_grid_in_n(int grid, size_t n, const double* latitude,
                                          const double* longitude, int transform, int threads,
                                          double* easting, double* northing, int* status);
GRIDMERE_API size_t gridmere_to_latlong_in_n(int grid, size_t n, const double* easting,
                                             const double* northing, int transform, int threads,
                                             double* latitude, double* longitude, int* status);
/* The Irish Grid's reference has one letter ("O 15900 34671"); ITM's is two numbers of
 * whole metres ("715830 734697"), digits GRIDMERE_ROUNDED only. */
GRIDMERE_API int gridmere_grid_ref_in(int grid, double easting, double northing, int digits,
                                      char* out, size_t size);
/* With GRIDMERE_AUTO, *grid_read (when not null) says which grid the text was read on. */
GRIDMERE_API int gridmere_parse_grid_ref_in(int grid, const char* text, int point, double* easting,
                                            double* northing, int* digits, int* grid_read);

/* Heights above sea level by OSGM15 at an ETRS89 latitude and longitude: H = h - N above
 * the datum that holds there (*datum, a GRIDMERE_DATUM_), h the height above the GRS80
 * ellipsoid; gridmere_ellipsoidal_height goes back. GRIDMERE_HEIGHT_OUTSIDE_OSGM15 where
 * no datum holds (another country's land and waters, off the grids), never h unchanged;
 * GRIDMERE_INVALID_HEIGHT for a height that is not finite. */
GRIDMERE_API int gridmere_height(double latitude, double longitude, double ellipsoidal,
                                 double* height, int* datum);
GRIDMERE_API int gridmere_ellipsoidal_height(double latitude, double longitude, double height,
                                             double* ellipsoidal, int* datum);
/* Either over arrays (to_ellipsoidal 0: H from h; 1: h from H): NaN and
 * GRIDMERE_DATUM_NONE where a point fails, with its status. Returns how many failed. */
GRIDMERE_API size_t gridmere_heights_n(int to_ellipsoidal, size_t n, const double* latitude,
                                       const double* longitude, const double* given, int threads,
                                       double* out, int* datum, int* status);
/* The whole message of one height as gridmere_explain words it: "Height outside OSGM15:
 * in France"; "OK" when it converts. */
GRIDMERE_API int gridmere_explain_height(int to_ellipsoidal, double latitude, double longitude,
                                         double given, char* out, size_t size);
/* The datum's name as the Ordnance Survey writes it ("ODN", "St Marys", "Malin Head",
 * "ODN Offshore"), and its key for programs ("odn", "st_marys", "malin_head",
 * "odn_offshore"); "" for GRIDMERE_DATUM_NONE or an unknown value. */
GRIDMERE_API const char* gridmere_height_datum_name(int datum);
GRIDMERE_API const char* gridmere_height_datum_key(int datum);

/* Reference frames of GNSS fixes, and a fix in one at its epoch (a decimal year) to its
 * country's ETRS89 (to_etrs89 1; back with 0) over arrays, in place: latitude,
 * longitude and height (GRS80 metres; height may be null for 0). grid says the country:
 * GRIDMERE_GB Great Britain's chain (EPSG:11066; with transform GRIDMERE_OSTN15 only),
 * GRIDMERE_IRISH or _ITM Ireland's (EPSG:11221). A point that fails keeps its values
 * and gets its status; GRIDMERE_INVALID_EPOCH outside 1980 to 2100. Returns how many
 * failed. */
enum { GRIDMERE_ETRS89 = 0, GRIDMERE_ITRF2020 = 1, GRIDMERE_ITRF2014 = 2, GRIDMERE_WGS84 = 3 };
GRIDMERE_API size_t gridmere_frame_n(int grid, int transform, int frame, double epoch,
                                     int to_etrs89, size_t n, double* latitude, double* longitude,
                                     double* height, int threads, int* status);

GRIDMERE_API const char* gridmere_message(int status); /* the program's own message, UTF-8 */
/* The status's name as this header spells it after GRIDMERE_: "OUTSIDE_GRID". */
GRIDMERE_API const char* gridmere_status_name(int status);
GRIDMERE_API const char* gridmere_version(void); /* "MAJOR.MINOR.PATCH" */

#ifdef __cplusplus
}
#endif

#endif /* GRIDMERE_H */
