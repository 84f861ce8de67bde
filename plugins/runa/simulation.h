// SPDX-License-Identifier: Apache-2.0
// One runa simulation: a loaded scheme translated into a program, the stimulus
// file that drives it, and what the host asks of it. Results are the codes of
// the plug-in interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/scheme.h"
#include "plugins/runa/flat_program.h"
#include "plugins/runa/program.h"
#include "plugins/runa/stimulus_file.h"

namespace zelta::runa {

constexpr double kDefaultStepPeriod = 0.01;  // seconds

struct Simulation {
  bool loaded = false;
  Scheme scheme;  // the root scheme: names and types of its items
  Cells cells;
  Program program;
  FlatProgram flat;  // what a step runs, built from the program
  // Timers or CLOCK somewhere in the program: only then is the time of day
  // worth reading for a step.
  bool reads_clock = false;
  std::string file_name;  // as loaded, or the stimulus file's scheme with ".Y7"
  double step_period = kDefaultStepPeriod;

  StimulusFile stimulus;
  std::size_t next_block = 0;  // the first stimulus block not yet applied
  std::uint64_t steps = 0;     // since loading
};

// Translates the simulation's scheme into its program and builds what a step
// runs; the simulation is then loaded. False when the scheme cannot be
// translated.
bool prepare(Simulation& simulation);

// By extension, ignoring case: ".y7" loads a scheme (and ends a stimulus file
// loaded before), ".vis" a stimulus file and its scheme; any other extension
// loads nothing and succeeds. 1: no extension; 3: empty stimulus file; 4: its
// format is wrong; 5: a file cannot be read or a scheme cannot be loaded. A
// failed load leaves the simulation as it was.
int load(Simulation& simulation, const std::string& name);

// Applies the stimuli due at this step, then runs one cycle. `now_ms` is the
// time of day in milliseconds. 1 when nothing is loaded.
int step(Simulation& simulation, std::uint32_t now_ms);

// The simulated clock at the coming step, in milliseconds of the day as the
// timers read them: 0 at the first step after loading, then one step period
// more at every step.
std::uint32_t simulated_clock_ms(const Simulation& simulation);

// Reads the text as a literal of the input's type and stores it. 3, 4, 5 or 6
// when it is no BOOL, INT, LREAL or TIME literal. An input of a type without a
// cell accepts anything and keeps nothing. text may be null (no text).
int set_input(Simulation& simulation, int index, const char* text);

enum class ItemTable { kInputs, kOutputs, kTemps };

// The value text of an item; 2 for an index outside its table.
int item_text(const Simulation& simulation, ItemTable table, int index, std::string& text);

// The same into a host's buffer of `size` bytes, cut to fit and ended by a
// zero byte.
int write_item_text(const Simulation& simulation, ItemTable table, int index, char* buffer, std::size_t size);

// The value text of output pin `pin` of block `block` of the root scheme
// into a host's buffer of `size` bytes, as write_item_text writes it; 2 for
// an index outside the block table or the block's outputs.
int write_block_output_text(const Simulation& simulation, int block, int pin, char* buffer, std::size_t size);

// The value of the input, output or temp of that exact name, each table
// searched from its last entry; 0 for an unknown name.
double value_by_name(const Simulation& simulation, std::string_view name);

}  // namespace zelta::runa
