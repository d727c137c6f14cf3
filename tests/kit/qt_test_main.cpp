// SPDX-License-Identifier: MIT
// main of the widget tests: a QApplication around GoogleTest. CTest sets the
// offscreen platform; listing the tests without a display needs it too.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
