// SPDX-License-Identifier: Apache-2.0
// The plug-in's console as the tests see it: its output is redirected into
// the file console.txt of the test's folder.
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zelta::testing_support {

inline std::string console_text() {
  std::ifstream in("console.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the console shows `text`; false after ten seconds.
inline bool console_shows(const std::string& text) {
  for (int i = 0; i < 1000; ++i) {
    if (console_text().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace zelta::testing_support
