#include "app/coordinate_app.h"

#include "app/coordinate_dlg.h"

namespace gridmere {

CCoordinateApp::~CCoordinateApp() = default;

bool CCoordinateApp::StartInstance() {
  CCoordinateDlg form;
  SetMainWindow(&form);
  form.DoModal();
  return false;
}

}  // namespace gridmere
