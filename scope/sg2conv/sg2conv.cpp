// SPDX-License-Identifier: Apache-2.0
// sg2conv: writes the samples of a signal file as CSV or as a value change
// dump, for plotting elsewhere.
#include <getopt.h>

#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "platform/exit_status.h"
#include "platform/file_size_signal.h"
#include "platform/version.h"
#include "scope/model/sg2_format.h"
#include "scope/sg2conv/sg2_export.h"

namespace {

constexpr const char* kUsage =
    "usage: sg2conv [-f csv|vcd] [-o OUT] FILE.sg2\n"
    "  -f  the output format: csv (default) or vcd\n"
    "  -o  the output file (default: standard output)\n";

using zelta::kExitFailure;
using zelta::kExitOk;
using zelta::kExitUsage;

// Prints the reason and the usage to stderr and returns the usage exit status.
int usage_error(const std::string& why) {
  std::fprintf(stderr, "sg2conv: %s\n%s", why.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  std::string format = "csv", output;
  // 256 is outside the range of a short option letter, so it cannot clash with one.
  enum { kVersionOption = 256 };
  const option kLong[] = {
      {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, kVersionOption}, {nullptr, 0, nullptr, 0}};
  opterr = 0;  // the messages below say what was wrong
  // The leading ':' makes `getopt_long` return ':' for a missing value instead of '?', so the two
  // errors can be told apart.
  for (int c; (c = getopt_long(argc, argv, ":f:o:h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h': std::fputs(kUsage, stdout); return kExitOk;
      case kVersionOption: std::printf("sg2conv %s\n", zelta::kVersion); return kExitOk;
      case 'f': format = optarg; break;
      case 'o': output = optarg; break;
      // `argv[optind - 1]` names the argument just consumed.
      case ':': return usage_error(std::string("option ") + argv[optind - 1] + " needs a value");
      default: return usage_error(std::string("unknown option ") + argv[optind - 1]);
    }
  }
  // Exactly one input file is accepted.
  if (argc - optind > 1) return usage_error("more than one input file");
  const std::string input = optind < argc ? argv[optind] : "";
  if (input.empty()) return usage_error("no input file");
  if (format != "csv" && format != "vcd") return usage_error("unknown format " + format);

  std::string bytes;
  if (!zelta::platform::read_regular_file(input, bytes)) {
    std::fprintf(stderr, "sg2conv: %s: cannot be read\n", input.c_str());
    return kExitFailure;
  }
  zelta::scope::sg2::File file;
  zelta::scope::sg2::ReadError error;
  const bool whole = zelta::scope::sg2::read_file(bytes, file, error);
  // A fault is reported with the byte offset, but whatever was read before it is still converted.
  if (!whole) std::fprintf(stderr, "sg2conv: %s: byte %zu: %s\n", input.c_str(), error.offset, error.what.c_str());
  // Not a signal file at all: nothing to write.
  if (!whole && error.offset == 0) return kExitFailure;

  // The format has already been checked to be csv or vcd.
  const std::string text = format == "vcd" ? zelta::scope::to_vcd(file) : zelta::scope::to_csv(file);
  // Without -o, the text goes to standard output.
  if (output.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else if (zelta::platform::write_file_atomically(output, text) != zelta::platform::WriteStatus::ok) {
    std::fprintf(stderr, "sg2conv: %s: cannot be written\n", output.c_str());
    return kExitFailure;
  }
  // A partly read file is still written out, but the exit status shows it was not whole.
  return whole ? kExitOk : kExitFailure;
}
