// Writes the engines' bench scheme in the form y7comp compiles into the same
// work (its shared results read through temps): write_bench_scheme FILE.
#include <cstdio>

#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_bench_scheme FILE\n");
    return 2;
  }
  zelta::Scheme scheme = zelta::bench::with_shared_outputs_through_temps(zelta::bench::bench_scheme());
  return zelta::save_scheme(scheme, argv[1]) == 0 ? 0 : 1;
}
