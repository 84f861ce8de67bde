// SPDX-License-Identifier: Apache-2.0
// y7sim --sg2: the simulated session recorded into a signal file by the
// oscillograph's own recorder, as the editor's debug session records it.
#pragma once

#include <string>
#include <vector>

#include "plugins/shp/shp_host.h"
#include "scope/model/oscillograph.h"

namespace zelta::y7sim {

// An input, output or temp variable as the plug-in names it.
struct Signal {
  std::string name;
  std::string type;
};

class Recording {
 public:
  // Chooses the channels (the scheme's channel file when it has one, else
  // every signal: bits as digital, the rest 0..100) and creates the file.
  // False after saying why on standard error.
  bool start(const std::string& sg2_path, const std::string& scheme_path, std::vector<Signal> signals,
             double step_seconds);

  // Takes every signal's value from the plug-in and ends the step.
  void step(const shp::Plugin& plugin);

  Recording() = default;
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  // Writes the last block and closes the file, whichever way the run ends.
  ~Recording() { scope_.end(); }

 private:
  scope::Oscillograph scope_;
  std::vector<Signal> signals_;
  std::vector<std::string> shown_names_;  // the editor's code page, as the channel file holds them
};

// Steps per second as the editor's debug session computes them: the step
// period in whole milliseconds, at least 55.
double steps_per_second(double step_seconds);

}  // namespace zelta::y7sim
