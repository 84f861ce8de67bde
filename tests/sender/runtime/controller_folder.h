// SPDX-License-Identifier: Apache-2.0
// A controller's folder for a test: MOX.INI naming a program, and schemes
// saved beside it. The standard sample program is a counter and a timer:
//   Count  CTU  CU=Pulse  PV=Limit         -> Reached (BOOL), Total (INT) = CV
//   Delay  TON  IN=Start  PT=T#50ms         -> Late (BOOL)
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/scheme_builder.h"
#include "platform/atomic_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::sender::testing {

// Written whole, as y7ctl stores a file it is sent: a loader at work on an
// earlier change never reads it half written.
inline void write_mox_ini(const std::string& folder, const std::string& user_section) {
  ASSERT_EQ(platform::write_file_atomically(folder + "/MOX.INI", "[main]\n name=test\n" + user_section),
            platform::WriteStatus::ok);
}

// The sample program; `limit` is PV, `extra_output` adds an output that
// version 2 of a program may have.
inline SchemeBuilder counter_and_timer(const std::string& name, const std::string& limit = "3",
                                       bool extra_output = false) {
  SchemeBuilder s(name);
  const SourceRef pulse = s.input("Pulse", "BOOL", 0, 2);
  const SourceRef start = s.input("Start", "BOOL", 0, 6);
  const SourceRef pv = s.constant("INT", limit, 0, 4);
  const SourceRef pt = s.constant("TIME", "T#50ms", 0, 8);
  const int count = s.block("CTU", "Count", 10, 2, {pulse, unconnected(), pv});
  const int delay = s.block("TON", "Delay", 10, 6, {start, pt});
  s.output("Reached", "BOOL", 20, 2, block_output(count, 0));
  s.output("Total", "INT", 20, 3, block_output(count, 1));
  s.output("Late", "BOOL", 20, 6, block_output(delay, 0));
  if (extra_output) s.output("Running", "BOOL", 20, 8, start);
  return s;
}

constexpr char kSampleSection[] =
    "[a_user]\n on=plant.y7\n kdi_Pulse=\n kdi_Start=\n kdo_Reached=\n kao_Total=\n kdo_Late=\n";

class ControllerFolder : public ::testing::Test {
 protected:
  ControllerFolder() { std::filesystem::create_directory(folder_); }

  static void save(SchemeBuilder scheme, const std::string& file) {
    ASSERT_EQ(scheme.save(folder_ + "/" + file), 0) << file;
  }

  static inline const std::string folder_ = "plc";

 private:
  testing_support::TempDir dir_;
};

}  // namespace zelta::sender::testing
