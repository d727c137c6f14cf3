// SPDX-License-Identifier: MIT
// CCoordinateApp: the application object. Its start-up hook runs the conversion
// form modally and ends the program when the form closes.
#pragma once

#include "kit/application.h"

namespace gridmere {

class CCoordinateApp : public Application {
 public:
  ~CCoordinateApp() override;

  // Builds the form, runs it until it closes and destroys it; always false, so no
  // event loop follows and the program ends with the form.
  bool StartInstance() override;

  std::string HelpText() const override;
  std::string VersionText() const override;
};

}  // namespace gridmere
