// One QApplication for a test program whose tests drive widgets; made on first use.
#pragma once

#include <QApplication>

namespace zelta::testing_support {

inline void ensure_qt_application() {
  static int argc = 1;
  static char name[] = "zelta-test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace zelta::testing_support
