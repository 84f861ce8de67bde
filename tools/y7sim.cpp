// SPDX-License-Identifier: Apache-2.0
// y7sim: runs a scheme in a simulator plug-in without the editor and prints
// the values of its inputs, outputs and temp variables after every step.
#include <cstdio>
#include <string>

#include "platform/file_size_signal.h"
#include "platform/package_file.h"
#include "platform/program_path.h"
#include "platform/version.h"
#include "plugins/shp/result_message.h"
#include "plugins/shp/shp_host.h"
#include "tools/y7sim_options.h"
#include "tools/y7sim_session.h"

namespace {

using namespace zelta::y7sim;
using zelta::kExitOk;
using zelta::kExitUsage;

// The plug-in file: a bare NAME (no folder, no extension) is the system's
// plug-in NAME.so (lumo, runa, basra, online...), found beside this program,
// or in the package folder when it is installed.
std::string plugin_file(const std::string& plugin) {
  if (plugin.find_first_of("/.") == std::string::npos) {
    return zelta::platform::find_package_file(plugin + ".so");
  }
  return plugin;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  std::string error;
  const std::optional<Options> options = parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "y7sim: %s\n%s", error.c_str(), usage());
    return kExitUsage;
  }
  if (options->help) {
    std::fputs(usage(), stdout);
    return kExitOk;
  }
  if (options->version) {
    std::printf("y7sim %s\n", zelta::kVersion);
    return kExitOk;
  }

  shp::Plugin plugin;
  const std::string file = plugin_file(options->plugin);
  std::string reason;
  const int bound = shp::bind_plugin(plugin, file, &reason);
  if (bound != shp::kBound) {
    std::fprintf(stderr, "y7sim: %s: %s\n", file.c_str(), shp::result_report(shp::Call::kBind, bound).c_str());
    std::fprintf(stderr, "y7sim: %s\n", reason.c_str());
    return kExitUsage;
  }
  const int status = run_session(*options, plugin);
  shp::unbind_plugin(plugin);
  return status;
}
