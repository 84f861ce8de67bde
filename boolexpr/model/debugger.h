// SPDX-License-Identifier: Apache-2.0
// The debugger: the translated scheme runs on the full simulator's engine step
// by step; the user lowers and raises input values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boolexpr/model/algorithm.h"
#include "boolexpr/model/message.h"
#include "plugins/runa/simulation.h"

namespace zelta::bxe {

// TIME values are counted in ticks of 10 us.
constexpr double kTimeTicksPerSecond = 100000.0;

struct DebugItem {
  std::string name;  // UTF-8
  runa::ItemTable table = runa::ItemTable::kInputs;
  int index = 0;
  std::string text;  // the value as the simulator writes it
};

class Debugger {
 public:
  // Translates the algorithm and loads the scheme: analog thresholds and
  // timer presets are set from the variables, every other input is 0.
  // False, with the messages why, when the scheme cannot be made.
  bool start(const Algorithm& algorithm, std::vector<Message>& messages);

  // One cycle; `now_ms` is the clock the timers run on.
  void step(std::uint32_t now_ms);

  // A left click on input `index` lowers its value, a right click raises it:
  // a BOOL input toggles, an analog value or a timer preset moves by a tenth
  // of the variable's threshold.
  void lower(int index) { change(index, -1); }
  void raise(int index) { change(index, +1); }

  std::vector<DebugItem> items() const;
  // The value of the input, output or temp with that (code page 866) name.
  double value(const std::string& name) const { return runa::value_by_name(simulation_, name); }
  bool running() const { return simulation_.loaded; }

 private:
  void change(int index, int direction);
  void store(int index, double value);
  double read(int index) const;

  runa::Simulation simulation_;
  std::vector<double> increments_;  // per scheme input; 0 toggles a BOOL
};

}  // namespace zelta::bxe
