// SPDX-License-Identifier: Apache-2.0
// Runs arbitrary Y7 bytes in the full simulator as the plug-in does: loaded
// from a file, translated, then a few steps on the simulated clock with the
// inputs set to texts of every kind between the steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/runa/simulation.h"
#include "plugins/shp/shp.h"
#include "tests/core/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::runa;
  // Larger inputs only make wider schemes, not new paths.
  if (size > 4096) return 0;
  static const zelta::testing_support::ScratchFile scratch(".y7");
  if (!scratch.write(data, size)) return 0;
  Simulation simulation;
  if (load(simulation, scratch.path()) != shp::kOk) return 0;
  if (!simulation.loaded) __builtin_trap();

  static const char* const kTexts[] = {"TRUE", "0", "-32769", "1e308", "T#1.5s", "16#FF", "", "-0.5"};
  const int inputs = static_cast<int>(simulation.scheme.inputs.size());
  for (int step = 0; step < 4; ++step) {
    for (int i = 0; i < inputs; ++i) set_input(simulation, i, kTexts[(step + i) % std::size(kTexts)]);
    if (zelta::runa::step(simulation, simulated_clock_ms(simulation)) != shp::kOk) __builtin_trap();
    std::string text;
    for (ItemTable table : {ItemTable::kInputs, ItemTable::kOutputs, ItemTable::kTemps}) {
      for (int i = 0; item_text(simulation, table, i, text) == shp::kOk; ++i) {}
    }
  }
  return 0;
}
