// One widget application for the window tests, on the off-screen platform.
#pragma once

#include <QApplication>

namespace zelta::testing_support {

inline QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "scope_window_test";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own statics go first at exit.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace zelta::testing_support
