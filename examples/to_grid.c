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
  double easting = 0.0;
  double northing = 0.0;
  int status =
      gridmere_to_grid(atof(argv[1]), atof(argv[2]), GRIDMERE_HELMERT, &easting, &northing);
  char reference[32];
  if (status == GRIDMERE_OK) {
    status = gridmere_grid_ref_rounded(easting, northing, reference, sizeof reference);
  }
  if (status != GRIDMERE_OK) {
    fprintf(stderr, "error: %s\n", gridmere_message(status));
    return 1;
  }
  printf("%s\n", reference);
  return 0;
}
