// SPDX-License-Identifier: Apache-2.0
// The simulator plug-ins as y7test engines: each case starts the plug-in on
// the simulated clock, loads the scheme afresh, sets inputs and steps.
#pragma once

#include "plugins/shp/shp_host.h"
#include "tools/y7test/engine.h"
#include "tools/y7test/test_file.h"

namespace zelta::y7test {

// ENGINE is kRuna or kLumo, bound in PLUGIN. runa is given the period through
// a stimulus file; lumo steps at its own fixed period, so another period
// skips it.
EngineRun run_in_plugin(const shp::Plugin& plugin, Engine engine, const Target& target, const Plan& plan);

}  // namespace zelta::y7test
