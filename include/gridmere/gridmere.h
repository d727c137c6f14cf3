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
  GRIDMERE_OUT_OF_MEMORY = 17
};

/* Each returns 0 on success, else a status that gridmere_message() names; the outputs
 * are written only on success. Latitude -90..90, longitude -180..180; a point off the
 * National Grid (0 <= easting < 700000, 0 <= northing < 1300000) fails. */
GRIDMERE_API int gridmere_to_grid(double latitude, double longitude, int transform, double* easting,
                                  double* northing);
GRIDMERE_API int gridmere_to_latlong(double easting, double northing, int transform,
                                     double* latitude, double* longitude);

/* n points; a status for each (a failed point's outputs are NaN); threads 0 = all
 * cores; returns how many failed (all n for a null pointer or an unknown transform). */
GRIDMERE_API size_t gridmere_to_grid_n(size_t n, const double* latitude, const double* longitude,
                                       int transform, int threads, double* easting,
                                       double* northing, int* status);
GRIDMERE_API size_t gridmere_to_latlong_n(size_t n, const double* easting, const double* northing,
                                          int transform, int threads, double* latitude,
                                          double* longitude, int* status);

/* digits 0 (letters only) or 2..10: truncated to the square's south-west corner, as
   --digits writes it; "TG 51409 13177". UTF-8, NUL-terminated; fails if it does not fit. */
GRIDMERE_API int gridmere_grid_ref(double easting, double northing, int digits, char* out,
                                   size_t size);

/* Any reference the command line reads: its square's south-west corner, and its digits in
   all (0 for letters alone, 6 for "TQ 302 796", 10 for a ten-figure or numeric reference). */
GRIDMERE_API int gridmere_parse_grid_ref(const char* text, double* easting, double* northing,
                                         int* digits);

/* Any position text the command line reads, in signed degrees. */
GRIDMERE_API int gridmere_parse_position(const char* text, double* latitude, double* longitude);

GRIDMERE_API const char* gridmere_message(int status); /* the program's own message, UTF-8 */
GRIDMERE_API const char* gridmere_version(void);       /* "MAJOR.MINOR.PATCH" */

#ifdef __cplusplus
}
#endif

#endif /* GRIDMERE_H */
