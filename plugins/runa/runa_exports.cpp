// SPDX-License-Identifier: Apache-2.0
// The plug-in interface of runa over its one simulation.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "plugins/runa/simulation.h"
#include "plugins/shp/export_guard.h"
#include "plugins/shp/shp.h"
#include "plugins/shp/start_parameters.h"

namespace {

using zelta::runa::ItemTable;
using zelta::runa::Simulation;

// The one simulation of the plug-in: created by ShP_Start, freed by ShP_Stop.
std::unique_ptr<Simulation> g_simulation;
// Whether the start asked for the simulated clock instead of the time of day.
bool g_simulated_clock = false;

const char kBanner[] = "RUNA - Симулятор FBD\nZelta: typed cells, function blocks, stimulus files";
const char kVersion[] = "v1.5.4";

// Hosts hand over buffers of 256 bytes; longer texts are cut.
void copy_text(const std::string& text, char* buffer) {
  if (!buffer) return;
  const std::size_t length = std::min(text.size(), std::size_t{shp::kValueBufferSize - 1});
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

int item_text(ItemTable table, int index, char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(shp::kLoadFailed, [&] {
    return zelta::runa::write_item_text(*g_simulation, table, index, buffer, shp::kValueBufferSize);
  });
}

}  // namespace

extern "C" {

const char* ShP_GetName() { return kBanner; }

const char* ShP_GetVersion() { return kVersion; }

int ShP_Start(const char* parameters) {
  g_simulated_clock = shp::wants_simulated_clock(parameters);
  return shp::guarded(shp::kNoSimulation, [] {
    g_simulation = std::make_unique<Simulation>();
    return shp::kOk;
  });
}

int ShP_Step() {
  if (!g_simulation) return shp::kNoSimulation;
  // Reading the time of day costs more than a small scheme's whole cycle, so
  // a program without timers or CLOCK is given 0.
  std::uint32_t now_ms = 0;
  if (g_simulated_clock) {
    now_ms = zelta::runa::simulated_clock_ms(*g_simulation);
  } else if (g_simulation->reads_clock) {
    now_ms = zelta::platform::time_of_day_ms();
  }
  return shp::guarded(shp::kNotLoaded, [&] { return zelta::runa::step(*g_simulation, now_ms); });
}

int ShP_LoadShema(const char* name) {
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(shp::kLoadFailed, [&] { return zelta::runa::load(*g_simulation, name ? name : ""); });
}

int ShP_SetInput(int index, const char* value) {
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(shp::kLoadFailed, [&] { return zelta::runa::set_input(*g_simulation, index, value); });
}

int ShP_GetInput(int index, char* buffer) { return item_text(ItemTable::kInputs, index, buffer); }

int ShP_GetOutput(int index, char* buffer) { return item_text(ItemTable::kOutputs, index, buffer); }

int ShP_GetTempo(int index, char* buffer) { return item_text(ItemTable::kTemps, index, buffer); }

int ShP_GetPinValue(int block, int pin, char* buffer, int size) {
  if (!g_simulation) return shp::kNotLoaded;
  return shp::guarded(shp::kLoadFailed, [&] {
    return zelta::runa::write_block_output_text(*g_simulation, block, pin, buffer,
                                                size > 0 ? static_cast<std::size_t>(size) : 0);
  });
}

double ShP_GetValue(const char* name) {
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(0.0, [&] { return zelta::runa::value_by_name(*g_simulation, name ? name : ""); });
}

int ShP_GetY7File(char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  if (!g_simulation->loaded) return shp::kNotLoaded;
  copy_text(g_simulation->file_name, buffer);
  return shp::kOk;
}

double ShP_GetStep() {
  if (!g_simulation) return shp::kNoSimulation;
  return g_simulation->loaded ? g_simulation->step_period : 0.0;
}

int ShP_Stop() {
  g_simulation.reset();
  return shp::kOk;
}

int ShP_Func() { return g_simulation ? shp::kOk : shp::kNoSimulation; }

}  // extern "C"
