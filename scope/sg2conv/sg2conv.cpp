// sg2conv: writes the samples of a signal file as CSV or as a value change
// dump, for plotting elsewhere.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_size_signal.h"
#include "platform/version.h"
#include "scope/model/sg2_format.h"
#include "scope/sg2conv/sg2_export.h"

namespace {

constexpr const char* kUsage =
    "usage: sg2conv [-f csv|vcd] [-o OUT] FILE.sg2\n"
    "  -f  the output format: csv (default) or vcd\n"
    "  -o  the output file (default: standard output)\n";

constexpr int kExitOk = 0;
constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

int usage_error(const char* why) {
  std::fprintf(stderr, "sg2conv: %s\n%s", why, kUsage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  std::string format = "csv", output, input;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (arg == "--version") {
      std::printf("sg2conv %s\n", zelta::kVersion);
      return kExitOk;
    }
    if ((arg == "-f" || arg == "-o") && i + 1 < argc) {
      (arg == "-f" ? format : output) = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error(("unknown option " + arg).c_str());
    } else if (input.empty()) {
      input = arg;
    } else {
      return usage_error("more than one input file");
    }
  }
  if (input.empty()) return usage_error("no input file");
  if (format != "csv" && format != "vcd") return usage_error(("unknown format " + format).c_str());

  std::string bytes;
  if (!zelta::platform::read_regular_file(input, bytes)) {
    std::fprintf(stderr, "sg2conv: %s: cannot be read\n", input.c_str());
    return kExitBadFile;
  }
  zelta::scope::sg2::File file;
  zelta::scope::sg2::ReadError error;
  const bool whole = zelta::scope::sg2::read_file(bytes, file, error);
  if (!whole) std::fprintf(stderr, "sg2conv: %s: byte %zu: %s\n", input.c_str(), error.offset, error.what.c_str());
  // Not a signal file at all: nothing to write.
  if (!whole && error.offset == 0) return kExitBadFile;

  const std::string text = format == "vcd" ? zelta::scope::to_vcd(file) : zelta::scope::to_csv(file);
  if (output.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else if (zelta::platform::write_file_atomically(output, text) != zelta::platform::WriteStatus::ok) {
    std::fprintf(stderr, "sg2conv: %s: cannot be written\n", output.c_str());
    return kExitBadFile;
  }
  return whole ? kExitOk : kExitBadFile;
}
