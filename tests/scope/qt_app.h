// SPDX-License-Identifier: Apache-2.0
// One widget application for the window tests, on the off-screen platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace zelta::testing_support {

// Made on first use, deleted when the tests are over: at exit Qt's own
// statics would be gone first.
class QtApp : public ::testing::Environment {
 public:
  static QApplication& get() {
    static QtApp* environment = [] {
      auto* made = new QtApp;
      ::testing::AddGlobalTestEnvironment(made);
      return made;
    }();
    if (!environment->app_) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      environment->app_ = new QApplication(argc_, argv_);
    }
    return *environment->app_;
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  static inline int argc_ = 1;
  static inline char name_[] = "scope_window_test";
  static inline char* argv_[] = {name_, nullptr};
};

inline QApplication& qt_app() { return QtApp::get(); }

}  // namespace zelta::testing_support
