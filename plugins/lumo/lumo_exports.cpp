// SPDX-License-Identifier: Apache-2.0
// lumo, the simple simulator plug-in: the fourteen exports of the plug-in
// interface and the blocks' output values over one simulation of the simple
// engine.
#include <memory>
#include <new>

#include "plugins/lumo/sim_items.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/shp/export_guard.h"
#include "plugins/shp/shp.h"
#include "plugins/shp/start_parameters.h"

namespace {

using zelta::lumo::SimScheme;

// The plug-in's one simulation; none until a scheme is loaded.
std::unique_ptr<SimScheme> g_simulation;

// Length of one step in seconds: ShP_GetStep reports it, and with the simulated clock each step
// moves the clock on by 0.1 * 1000 = 100 ms.
constexpr double kStepSeconds = 0.1;

// The simulated clock, when the start asked for it: milliseconds of simulated
// time since the scheme was loaded.
bool g_simulated_clock = false;
double g_simulated_ms = 0;

// Passed to evaluate as its clock, so blocks read the simulated time. ShP_Step moves the time on
// only after evaluate returns, so the first step reads 0 ms, the second 100 ms, and so on.
double simulated_clock_ms() { return g_simulated_ms; }

}  // namespace

extern "C" {

SHP_EXPORT const char* ShP_GetName() {
  return "LUMO - Простой симулятор FBD\n"
         "Zelta: схема исполняется по упорядоченной таблице связей";
}

SHP_EXPORT const char* ShP_GetVersion() { return "v1.0.2"; }

// Start drops any loaded simulation, so a scheme has to be loaded again after it. It also decides,
// from the parameters, whether later steps run on the simulated clock.
SHP_EXPORT int ShP_Start(const char* parameters) {
  g_simulation.reset();
  g_simulated_clock = shp::wants_simulated_clock(parameters);
  g_simulated_ms = 0;
  return shp::kOk;
}

SHP_EXPORT int ShP_LoadShema(const char* name) {
  // The old simulation goes before anything else is checked, so a failed or null load leaves no
  // simulation at all. The simulated time starts again at 0.
  g_simulation.reset();
  g_simulated_ms = 0;
  if (!name) return shp::kLoadFailed;
  try {
    // The new tree is built aside and kept only when build_sim_scheme returns kLoaded, so a partly
    // built tree is never left behind.
    auto simulation = std::make_unique<SimScheme>();
    if (zelta::lumo::build_sim_scheme(*simulation, name) != zelta::kLoaded) return shp::kLoadFailed;
    g_simulation = std::move(simulation);
    return shp::kOk;
  } catch (const std::bad_alloc&) {
    return shp::kNoSimulation;
  } catch (...) {
    return shp::kLoadFailed;
  }
}

SHP_EXPORT int ShP_Step() {
  if (!g_simulation) return shp::kNoSimulation;
  // Without the simulated clock, evaluate uses its default process clock. An evaluation in which
  // not every block ran gives kNotLoaded.
  if (!g_simulated_clock) return zelta::lumo::evaluate(*g_simulation) ? shp::kOk : shp::kNotLoaded;
  const bool evaluated = zelta::lumo::evaluate(*g_simulation, simulated_clock_ms);
  // The time moves on even when the evaluation was incomplete.
  g_simulated_ms += kStepSeconds * 1000.0;
  return evaluated ? shp::kOk : shp::kNotLoaded;
}

SHP_EXPORT int ShP_SetInput(int index, const char* value) {
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(shp::kLoadFailed, [&] { return zelta::lumo::set_input_text(*g_simulation, index, value); });
}

SHP_EXPORT int ShP_GetInput(int index, char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  return zelta::lumo::write_input_text(*g_simulation, index, buffer);
}

SHP_EXPORT int ShP_GetOutput(int index, char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  return zelta::lumo::write_output_text(*g_simulation, index, buffer);
}

SHP_EXPORT int ShP_GetTempo(int index, char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  return zelta::lumo::write_temp_text(*g_simulation, index, buffer);
}

SHP_EXPORT double ShP_GetValue(const char* name) {
  // With no simulation, the code is returned as a double, in the same channel as a value.
  if (!g_simulation) return shp::kNoSimulation;
  return shp::guarded(0.0, [&] { return zelta::lumo::named_value(*g_simulation, name); });
}

SHP_EXPORT int ShP_GetPinValue(int block, int pin, char* buffer, int size) {
  // Unlike the other item calls, this one gives kNotLoaded when nothing is loaded.
  if (!g_simulation) return shp::kNotLoaded;
  return zelta::lumo::write_block_output_text(*g_simulation, block, pin, buffer, size);
}

SHP_EXPORT int ShP_GetY7File(char* buffer) {
  if (!g_simulation) return shp::kNoSimulation;
  // A null buffer is written to by nothing, yet the result is still kOk.
  zelta::lumo::write_y7_file(*g_simulation, buffer);
  return shp::kOk;
}

SHP_EXPORT double ShP_GetStep() { return g_simulation ? kStepSeconds : shp::kNoSimulation; }

SHP_EXPORT int ShP_Stop() {
  g_simulation.reset();
  return shp::kOk;
}

// Reports only whether a simulation is loaded.
SHP_EXPORT int ShP_Func() { return g_simulation ? shp::kOk : shp::kNoSimulation; }

}  // extern "C"
