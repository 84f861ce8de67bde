// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/options.h"

#include <getopt.h>

namespace zelta::y7test {

const char* usage() {
  return "usage: y7test [-p runa|lumo|compiled] [--junit FILE] [-k PATTERN] FILE...\n"
         "  -p ENGINE     run every file on ENGINE instead of the one it names\n"
         "  --junit FILE  write a JUnit XML report to FILE\n"
         "  -k PATTERN    run only the cases whose name contains PATTERN\n"
         "  -h, --help    show this help\n"
         "  --version     show the version\n"
         "Each FILE is a test file (.y7t) of cases for one scheme. Prints a line per\n"
         "case and a summary \"N passed, M failed\". Exits 0 when no case failed, 1 when\n"
         "one did, 2 for a bad command line or a test file that cannot be read.\n";
}

// Short options p and k take a value, and --junit and --version exist only in long form. The first
// error ends parsing with an empty result and its words in ERROR.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  static const option kLong[] = {
      {"junit", required_argument, nullptr, 'j'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  Options options;
  // Resetting optind lets getopt start from the first argument again, so parsing can be repeated.
  // opterr = 0 stops getopt printing, so ERROR holds the only message.
  optind = 1;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "p:k:h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'p': {
        Engine engine = Engine::kRuna;
        if (!engine_named(optarg, engine)) {
          error = std::string("unknown engine (want runa, lumo or compiled): ") + optarg;
          return {};
        }
        options.engine = engine;
        break;
      }
      case 'j': options.junit = optarg; break;
      case 'k': options.pattern = optarg; break;
      // Help and version return at once, so no FILE is required and later arguments are not
      // checked.
      case 'h': options.help = true; return options;
      case 'V': options.version = true; return options;
      // argv[optind - 1] is the word getopt has just consumed, which is quoted in the message.
      default: error = "unknown option or missing argument: " + std::string(argv[optind - 1]); return {};
    }
  }
  // Every word left after the options is a test file, and at least one is required.
  if (optind == argc) {
    error = "no FILE given";
    return {};
  }
  options.files.assign(argv + optind, argv + argc);
  return options;
}

}  // namespace zelta::y7test
