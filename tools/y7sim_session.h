// SPDX-License-Identifier: Apache-2.0
// One simulation run of y7sim: a bound plug-in driven as the editor's debug
// session drives it, the values written out as CSV.
#pragma once

#include "platform/exit_status.h"
#include "plugins/shp/shp_host.h"
#include "tools/y7sim_options.h"

namespace zelta::y7sim {

// Starts the plug-in, loads the file, makes the steps and stops the plug-in.
// Writes the CSV to standard output and every failure to standard error.
// Returns the exit status: kExitFailure when the plug-in refuses, kExitUsage
// when the command line sets an input the scheme does not have.
int run_session(const Options& options, const shp::Plugin& plugin);

}  // namespace zelta::y7sim
