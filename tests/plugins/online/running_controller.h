// SPDX-License-Identifier: Apache-2.0
// A real y7ctl for the online tests and bench: started on a free loopback
// port with 5 ms cycles in the folder "plc" of the current directory, running
// the scheme saved there as MOX.INI names it; stopped when done with.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/scheme_builder.h"
#include "tests/sender/background_program.h"
#include "tests/sender/runtime/controller_folder.h"

namespace zelta::online::testing {

// The sample program of the controller tests (a CTU counting Pulse up to
// LIMIT, a TON of T#50ms on Start) with an output Echo that follows Pulse:
// the controller shows an input as written at once, Echo once a cycle has
// taken it.
//   inputs Pulse, Start; outputs Reached, Total, Late, Echo
inline SchemeBuilder plant(const std::string& limit = "3") {
  SchemeBuilder s = sender::testing::counter_and_timer("plant", limit);
  s.output("Echo", "BOOL", 20, 10, SourceRef{kLinkDirect, kSourceInput, 0});
  return s;
}

class RunningController {
 public:
  // Saves SCHEME as plc/FILE, names it in plc/MOX.INI and starts y7ctl from
  // BIN_DIR, its events appended to plc.log. port() is 0 when it did not start.
  RunningController(const std::string& bin_dir, SchemeBuilder scheme, const std::string& file = "plant.y7") {
    std::filesystem::create_directory("plc");
    if (scheme.save("plc/" + file) != 0) return;
    std::ofstream("plc/MOX.INI", std::ios::binary) << "[main]\n name=test\n[a_user]\n on=" << file << "\n";
    program_.emplace(
        std::vector<std::string>{"/bin/sh", "-c", "exec " + bin_dir + "/y7ctl --port 0 --cycle 5 plc 2>>plc.log"});
    // "y7ctl: listening on 127.0.0.1:PORT, folder plc"
    const std::string banner = program_->read_line();
    const std::size_t colon = banner.rfind(':');
    const std::size_t comma = banner.rfind(',');
    if (colon == std::string::npos || comma == std::string::npos || comma < colon) return;
    port_ = static_cast<std::uint16_t>(std::stoi(banner.substr(colon + 1, comma - colon - 1)));
  }

  std::uint16_t port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // Ends y7ctl with SIGTERM.
  void stop() { program_->stop(); }

 private:
  std::optional<testing_support::BackgroundProgram> program_;
  std::uint16_t port_ = 0;
};

}  // namespace zelta::online::testing
