/* SPDX-License-Identifier: MIT */
/* Converts a WGS84 latitude and longitude to a National Grid reference through
 * Gridmere's C interface:  to_grid 52.658 1.717  ->  TG 51474 13183 */
#include <gridmere/gridmere.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: to_grid LATITUDE LONGITUDE\n");
    return 2;
  }
  const double latitude = atof(argv[1]);
  const double longitude = atof(argv[2]);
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
