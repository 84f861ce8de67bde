// SPDX-License-Identifier: Apache-2.0
// A fixture whose fresh temporary folder is the current directory while a
// test runs: runa reads schemes and block type files relative to it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/scheme_builder.h"
#include "tests/core/temp_dir.h"

namespace zelta::runa::testing {

class SchemeDir : public ::testing::Test {
 protected:
  // Saves the scheme under the file name (relative to the folder).
  static void save(SchemeBuilder& scheme, const std::string& file) { ASSERT_EQ(scheme.save(file), 0); }

  static void write_text(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  testing_support::TempDir dir_;
};

}  // namespace zelta::runa::testing
