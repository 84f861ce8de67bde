// SPDX-License-Identifier: Apache-2.0
// Writes the engines' bench scheme in the form y7comp compiles into the same
// work (its shared results read through temps):
// write_bench_scheme [--cells N] [--nested] FILE.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/compiler/shared_outputs.h"
#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"
#include "platform/file_lookup.h"
#include "platform/version.h"

namespace {

using namespace zelta;

constexpr const char* kUsage =
    "usage: write_bench_scheme [--cells N] [--nested] FILE\n"
    "Writes the engines' bench scheme, its shared results read through temps, to FILE.\n"
    "  --cells N  N cells of ten blocks (1..25; 25 when not given)\n"
    "  --nested   each cell a block of the type benchcell, whose file is written beside FILE\n";

// Every malformed command line ends here: the usage goes to stderr and the exit status is 2.
int usage_error() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The file of the cell type beside `file`.
std::string cell_file_beside(const std::string& file) {
  // Keeps `file` up to the position platform::file_name_start returns and appends "benchcell.y7",
  // so the cell type's file lands in the same folder as FILE.
  return file.substr(0, platform::file_name_start(file)) + bench::kCellType + ".y7";
}

int save_compiled_form(const Scheme& scheme, const std::string& path) {
  // Feedback-read outputs, and outputs shared by a block that reads over feedback, are routed
  // through temps before saving; the result is save_scheme's, 0 on success.
  Scheme compiled_form = bench::with_shared_outputs_through_temps(scheme);
  return save_scheme(compiled_form, path);
}

}  // namespace

int main(int argc, char** argv) {
  // Empty when there are no arguments, so the help and version checks compare against something
  // defined.
  const std::string_view first = argc >= 2 ? argv[1] : "";
  if (argc == 2 && (first == "-h" || first == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("write_bench_scheme %s\n", kVersion);
    return 0;
  }
  int cells = bench::kBenchCells;
  bool nested = false;
  int i = 1;
  // Stops before the last argument, which is kept for FILE; --cells also needs its value to come
  // before that argument.
  for (; i < argc - 1; ++i) {
    const std::string_view option = argv[i];
    if (option == "--nested") {
      nested = true;
    } else if (option == "--cells" && i + 1 < argc - 1) {
      const std::string_view count = argv[++i];
      // The whole text must parse and lie in 1..25; "5x", "0" and "26" all give the usage error.
      const auto parsed = std::from_chars(count.data(), count.data() + count.size(), cells);
      if (parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || cells < 1 ||
          cells > bench::kBenchCells) {
        return usage_error();
      }
    } else {
      return usage_error();
    }
  }
  // An option is never taken for the file to write.
  const std::string_view file = i < argc ? argv[i] : "";
  // With no arguments, i is 1 and argc - 1 is 0, so this rejects the call.
  if (i != argc - 1 || file.empty() || file.front() == '-') return usage_error();

  const std::string path(file);
  if (!nested) return save_compiled_form(bench::bench_scheme(cells), path) == 0 ? 0 : 1;
  // The cell type's file is written first; if that fails, && skips the nested scheme and the exit
  // status is 1.
  const bool saved = save_compiled_form(bench::bench_cell_scheme(), cell_file_beside(path)) == 0 &&
                     save_compiled_form(bench::nested_bench_scheme(cells), path) == 0;
  return saved ? 0 : 1;
}
