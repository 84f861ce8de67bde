// One QApplication for a test program whose tests drive widgets; made on first
// use and never destroyed: destroying it among the exit handlers would run
// after Qt's own statics are gone.
#pragma once

#include <QApplication>

namespace zelta::testing_support {

inline void ensure_qt_application() {
  static int argc = 1;
  static char name[] = "zelta-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace zelta::testing_support
