/* SPDX-License-Identifier: MIT */
/* Converts a WGS84 latitude and longitude to a National Grid reference through
 * Gridmere's C interface:  to_grid 52.658 1.717  ->  TG 51474 13183 */
#include <gridmere/gridmere.h>
#include <stdio.h>

/* Reads text as an angle of axis as the library reads one ("52.658", "52:39:28.716N"),
 * or says why it does not: "52x" is no latitude. True when it reads. */
static int read_angle(const char* text, int axis, double* angle) {
  if (gridmere_parse_angle(text, axis, angle) == GRIDMERE_OK) {
    return 1;
  }
  char message[256];
  gridmere_explain(text,
                   axis == GRIDMERE_LATITUDE ? GRIDMERE_TEXT_LATITUDE : GRIDMERE_TEXT_LONGITUDE,
                   message, sizeof message);
  fprintf(stderr, "error: %s\n", message);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: to_grid LATITUDE LONGITUDE\n");
    return 2;
  }
  double latitude = 0.0;
  double longitude = 0.0;
  if (!read_angle(argv[1], GRIDMERE_LATITUDE, &latitude) ||
      !read_angle(argv[2], GRIDMERE_LONGITUDE, &longitude)) {
    return 1;
  }
  double easting = 0.0;
  double northing = 0.0;
  char message[256];
  /* The conversion's status, and its whole message when it fails: "Position outside OS
   * grid range: in Ireland, where the Irish Grid holds". */
  if (gridmere_to_grid(latitude, longitude, GRIDMERE_HELMERT, &easting, &northing) != GRIDMERE_OK) {
    gridmere_explain_to_grid(GRIDMERE_GB, latitude, longitude, GRIDMERE_HELMERT, message,
                             sizeof message);
    fprintf(stderr, "error: %s\n", message);
    return 1;
  }
  char reference[32];
  const int status = gridmere_grid_ref_rounded(easting, northing, reference, sizeof reference);
  if (status != GRIDMERE_OK) {
    fprintf(stderr, "error: %s\n", gridmere_message(status));
    return 1;
  }
  printf("%s\n", reference);
  return 0;
}
