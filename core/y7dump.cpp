// SPDX-License-Identifier: Apache-2.0
// y7dump: loads a scheme exactly as every tool does and prints what the core
// sees in it.
#include <getopt.h>

#include <cstdio>
#include <string>

#include "core/scheme.h"
#include "core/scheme_dump.h"
#include "core/y7_file.h"
#include "platform/file_size_signal.h"
#include "platform/version.h"

namespace {

void usage(std::FILE* out) {
  std::fputs(
      "usage: y7dump [-l] [-b] [-o OUT] NAME\n"
      "  NAME        a scheme file (its extension becomes .y7) or an inline NAME=BASE64 text\n"
      "  -l          also list the ordered link table\n"
      "  -b          NAME is a built-in function such as ADD3\n"
      "  -o OUT      write the loaded scheme to OUT\n"
      "  -h, --help  show this help\n"
      "  --version   show the version\n"
      "Prints the scheme, then \"status N\" with its load status; exits 0 when N is 0.\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  // This runs first, before any option handling or file work.
  zelta::platform::ignore_file_size_signal();
  bool with_links = false;
  bool builtin = false;
  std::string out_path;
  // --version has no short form: 'V' is missing from the short-option string, so only the long
  // option produces it.
  static const option kLong[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  for (int option; (option = getopt_long(argc, argv, "lbo:h", kLong, nullptr)) != -1;) {
    switch (option) {
      case 'l': with_links = true; break;
      case 'b': builtin = true; break;
      case 'o': out_path = optarg; break;
      case 'h': usage(stdout); return 0;
      case 'V': std::printf("y7dump %s\n", zelta::kVersion); return 0;
      // Any unknown option or missing -o argument prints the usage to standard error and exits
      // with 2, apart from the 1 used for load failures.
      default: usage(stderr); return 2;
    }
  }
  // Exactly one NAME must remain after the options. None, or two, is a usage error.
  if (optind != argc - 1) {
    usage(stderr);
    return 2;
  }

  zelta::Scheme scheme = zelta::construct(argv[optind], builtin);
  std::fputs(zelta::dump_scheme(scheme, with_links).c_str(), stdout);
  // The status is printed even when it is not ok, so a failing scheme still shows what was read
  // and why.
  std::printf("status %u\n", scheme.status);
  if (!scheme.ok()) return 1;

  std::string reason;
  // -o only writes a scheme that loaded with status 0. A failed write names the file and the
  // system's reason.
  if (!out_path.empty() && zelta::save_scheme(scheme, out_path, &reason) != 0) {
    std::fprintf(stderr, "y7dump: cannot write %s: %s\n", out_path.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
