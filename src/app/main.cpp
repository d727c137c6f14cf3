// SPDX-License-Identifier: MIT
// gridmere: the desktop form.
#include "app/coordinate_app.h"

// The one application object, built before main runs.
gridmere::CCoordinateApp coordinateApp;

int main(int argc, char** argv) { return gridmere::RunApplication(argc, argv); }
