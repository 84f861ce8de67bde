// Writes the engines' bench scheme in the form y7comp compiles into the same
// work (its shared results read through temps): write_bench_scheme FILE.
#include <cstdio>
#include <string_view>

#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"
#include "platform/version.h"

namespace {

constexpr const char* kUsage =
    "usage: write_bench_scheme FILE\n"
    "Writes the engines' bench scheme, its shared results read through temps, to FILE.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "-h" || argument == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argument == "--version") {
    std::printf("write_bench_scheme %s\n", zelta::kVersion);
    return 0;
  }
  // An option is never taken for the file to write.
  if (argc != 2 || argument.empty() || argument.front() == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  zelta::Scheme scheme = zelta::bench::with_shared_outputs_through_temps(zelta::bench::bench_scheme());
  return zelta::save_scheme(scheme, argv[1]) == 0 ? 0 : 1;
}
