// SPDX-License-Identifier: Apache-2.0
// One QApplication for a test program whose tests drive widgets; made on first
// use and destroyed when the tests are done, while Qt's own globals (input
// devices, post routines) still exist, which is no longer so at exit.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace zelta::testing_support {

inline void ensure_qt_application() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "zelta-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  struct Closer : ::testing::Environment {
    void TearDown() override { delete QCoreApplication::instance(); }
  };
  ::testing::AddGlobalTestEnvironment(new Closer);
}

}  // namespace zelta::testing_support
