// SPDX-License-Identifier: Apache-2.0
// Builds and runs the simple engine on arbitrary Y7 bytes, handed over in the
// inline form; block types may be inline texts too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/y7_file.h"
#include "plugins/lumo/sim_items.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/shp/shp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Larger inputs only make wider trees, not new paths.
  if (size > 1024) return 0;
  using namespace zelta::lumo;
  SimScheme sim;
  if (build_sim_scheme(sim, "fuzz=" + zelta::base64_encode(data, size)) != zelta::kLoaded) return 0;
  char buffer[shp::kValueBufferSize];
  for (int step = 0; step < 3; ++step) {
    evaluate(sim);
    for (int i = 0; i < static_cast<int>(sim.inputs.size()); ++i) write_input_text(sim, i, buffer);
    for (int i = 0; i < static_cast<int>(sim.outputs.size()); ++i) write_output_text(sim, i, buffer);
    for (int i = 0; i < static_cast<int>(sim.temps.size()); ++i) write_temp_text(sim, i, buffer);
  }
  return 0;
}
