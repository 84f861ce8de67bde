// SPDX-License-Identifier: Apache-2.0
// basra, the scripted simulator plug-in: the fourteen exports of the plug-in
// interface over the simple engine, driven by a script on a thread of its
// own. No exception leaves an export.
#include <string>

#include "plugins/basra/console.h"
#include "plugins/basra/script_session.h"
#include "plugins/lumo/sim_items.h"
#include "plugins/shp/shp.h"

namespace {

using zelta::basra::ScriptSession;
using zelta::lumo::SimScheme;

// The plug-in's one simulation.
ScriptSession g_session;

// Runs an export's work; `failed` when anything is thrown (a lock or a
// thread the system refuses), so that no exception reaches the host.
template <class Result, class Work>
Result guarded(Result failed, Work work) noexcept {
  try {
    return work();
  } catch (...) {
    return failed;
  }
}

}  // namespace

extern "C" {

SHP_EXPORT const char* ShP_GetName() {
  return "BASRA - Простой симулятор FBD со скриптами на BASIC\n"
         "Zelta: сценарий на BASIC ведёт схему в реальном времени";
}

SHP_EXPORT const char* ShP_GetVersion() { return "v1.0.0"; }

SHP_EXPORT int ShP_Start(const char*) {
  return guarded(shp::kNoSimulation, [] {
    g_session.start(zelta::basra::open_console());
    return shp::kOk;
  });
}

SHP_EXPORT int ShP_LoadShema(const char* name) {
  if (!name) return shp::kLoadFailed;
  return guarded(shp::kLoadFailed, [&] { return g_session.load(name); });
}

SHP_EXPORT int ShP_Step() {
  return guarded(shp::kNotLoaded, [] { return g_session.step(); });
}

SHP_EXPORT int ShP_SetInput(int index, const char* value) {
  return guarded(shp::kBadBool, [&] {
    return g_session.with_scheme(shp::kNoSimulation,
                                 [&](SimScheme& sim) { return zelta::lumo::set_input_text(sim, index, value); });
  });
}

SHP_EXPORT int ShP_GetInput(int index, char* buffer) {
  return guarded(shp::kNoSimulation, [&] {
    return g_session.with_scheme(shp::kNoSimulation,
                                 [&](SimScheme& sim) { return zelta::lumo::write_input_text(sim, index, buffer); });
  });
}

SHP_EXPORT int ShP_GetOutput(int index, char* buffer) {
  return guarded(shp::kNoSimulation, [&] {
    return g_session.with_scheme(shp::kNoSimulation,
                                 [&](SimScheme& sim) { return zelta::lumo::write_output_text(sim, index, buffer); });
  });
}

SHP_EXPORT int ShP_GetTempo(int index, char* buffer) {
  return guarded(shp::kNoSimulation, [&] {
    return g_session.with_scheme(shp::kNoSimulation,
                                 [&](SimScheme& sim) { return zelta::lumo::write_temp_text(sim, index, buffer); });
  });
}

SHP_EXPORT double ShP_GetValue(const char* name) {
  return guarded(static_cast<double>(shp::kNoSimulation), [&] {
    return g_session.with_scheme(static_cast<double>(shp::kNoSimulation),
                                 [&](SimScheme& sim) { return zelta::lumo::named_value(sim, name); });
  });
}

SHP_EXPORT int ShP_GetY7File(char* buffer) {
  return guarded(shp::kNoSimulation, [&] {
    return g_session.with_scheme(shp::kNoSimulation, [&](SimScheme& sim) {
      zelta::lumo::write_y7_file(sim, buffer);
      return shp::kOk;
    });
  });
}

SHP_EXPORT double ShP_GetStep() {
  return guarded(static_cast<double>(shp::kNoSimulation), [] { return g_session.step_period(); });
}

SHP_EXPORT int ShP_Stop() {
  return guarded(shp::kOk, [] {
    g_session.stop();
    return shp::kOk;
  });
}

SHP_EXPORT int ShP_Func() {
  return guarded(shp::kNoSimulation,
                 [] { return g_session.with_scheme(shp::kNoSimulation, [](SimScheme&) { return shp::kOk; }); });
}

}  // extern "C"
