// SPDX-License-Identifier: MIT
#include "app/coordinate_app.h"

#include "app/coordinate_dlg.h"
#include "gridmere/version.h"

namespace gridmere {

CCoordinateApp::~CCoordinateApp() = default;

bool CCoordinateApp::StartInstance() {
  CCoordinateDlg form;
  SetMainWindow(&form);
  form.SetStartText(StartText());
  form.DoModal();
  return false;
}

std::string CCoordinateApp::HelpText() const {
  return "Usage: gridmere [REF | LAT LON]\n"
         "Opens the Gridmere form, which converts between WGS84 latitude and longitude and\n"
         "Ordnance Survey National Grid references.\n"
         "\n"
         "With a grid reference (TG 51409 13177) or a position (52.65798 1.71604) it opens\n"
         "with the form filled and converted; when Gridmere is running already, its window\n"
         "takes the text instead.\n"
         "\n"
         "  -h, --help   print this help and exit\n"
         "  --version    print the version and exit\n";
}

std::string CCoordinateApp::VersionText() const {
  return std::string("gridmere ") + GRIDMERE_VERSION + "\n";
}

}  // namespace gridmere
