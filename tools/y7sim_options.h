// SPDX-License-Identifier: Apache-2.0
// The command line of y7sim.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelta::y7sim {

// -s [STEP:]NAME=TEXT: the input NAME gets TEXT just before step STEP.
struct InputSet {
  int step = 1;
  std::string name;
  std::string text;
};

struct Options {
  std::string plugin = "lumo";  // a file, or a bare NAME for NAME.so beside y7sim
  int steps = 10;
  std::vector<InputSet> sets;
  std::string parameters;  // for ShP_Start
  bool values = false;     // the numbers of ShP_GetValue instead of the texts
  bool realtime = false;   // steps paced at the plug-in's step period
  std::string sg2;         // --sg2: the session recorded into this signal file
  int every = 1;           // --every N: a row for every Nth step only
  bool help = false;
  bool version = false;
  std::string file;  // for ShP_LoadShema, unchanged
};

// The options of a command line, or nothing after writing why to `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

// The usage text.
const char* usage();

}  // namespace zelta::y7sim
