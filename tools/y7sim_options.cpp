// SPDX-License-Identifier: Apache-2.0
#include "tools/y7sim_options.h"

#include <getopt.h>

#include <charconv>

namespace zelta::y7sim {

namespace {

// A whole decimal number of at least `least`.
std::optional<int> whole_number(std::string_view text, int least) {
  // The whole text must be digits that from_chars accepts. "12x", "" and "+5" give nothing, a
  // number too large for an int gives nothing, and "-3" parses but fails the `least` test.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < least) return {};
  return value;
}

// The setting of an -s, or nothing after writing why to `error`.
std::optional<InputSet> input_set(std::string_view text, std::string& error) {
  const std::string given(text);
  // The error is written before any check, so every failing return below carries it. Callers read
  // it only on failure.
  error = "bad input setting (want [STEP:]NAME=TEXT): " + given;
  // The first '=' splits the setting, so TEXT may hold '=' itself: "a=b=c" sets a to "b=c".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  InputSet set;
  std::string_view name = text.substr(0, equals);
  set.text = text.substr(equals + 1);
  // A STEP prefix is digits and a colon; a name may hold colons of its own.
  const std::size_t colon = name.find(':');
  // "3:X=1" gives step 3 and name X. "T:1=5" keeps "T:1" as the name because the prefix is not all
  // digits. ":X=1" keeps ":X" because the colon is first. "0:X=1" gets its own error, and a step
  // too large for an int gets the general one.
  if (colon != std::string_view::npos && colon > 0 &&
      name.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos) {
    const std::optional<int> step = whole_number(name.substr(0, colon), 0);
    if (!step) return {};
    if (*step == 0) {
      error = "steps count from 1 (row 0 shows the values as loaded): " + given;
      return {};
    }
    set.step = *step;
    name.remove_prefix(colon + 1);
  }
  set.name = name;
  return set;
}

// Every -s falls on a step that is made.
bool sets_within_steps(const Options& options, std::string& error) {
  // This runs after every option is read, because -n may come after -s. With -n 0, even a default
  // step 1 setting fails.
  for (const InputSet& set : options.sets) {
    if (set.step <= options.steps) continue;
    error = "-s " + std::to_string(set.step) + ":" + set.name + " is beyond the last step " +
            std::to_string(options.steps) + " (-n)";
    return false;
  }
  return true;
}

}  // namespace

const char* usage() {
  return "usage: y7sim [-p PLUGIN] [-n STEPS] [-s [STEP:]NAME=TEXT]... [-x PARAMS] [--values] [--realtime] [--sg2 OUT] "
         "[--every N] FILE\n"
         "  -p PLUGIN   a plug-in file, or lumo, runa or basra beside y7sim (default lumo)\n"
         "              or any NAME for NAME.so there: online shows a running y7ctl's\n"
         "              values (-x HOST[:PORT], FILE the scheme the controller runs)\n"
         "  -n STEPS    the number of steps (default 10)\n"
         "  -s [STEP:]NAME=TEXT\n"
         "              set input NAME to TEXT just before step STEP (default 1); repeatable\n"
         "  -x PARAMS   the parameter text for the plug-in's start (\"simclock\": lumo and\n"
         "              runa count time in steps, the same on every run)\n"
         "  --values    print the plotted numbers instead of the value texts\n"
         "  --realtime  pace the steps at the plug-in's step period (at least 55 ms)\n"
         "  --sg2 OUT   record the steps into the signal file OUT as the oscillograph does\n"
         "  --every N   print the rows of every Nth step only (and of a step that fails)\n"
         "  -h, --help  show this help\n"
         "  --version   show the version\n"
         "FILE is handed to the plug-in unchanged. Prints CSV: a header of every input,\n"
         "output and temp name, row 0 as loaded, then one row per step.\n"
         "Exits 0, 1 when the plug-in reports an error, 2 when it cannot be bound.\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  // The long options other than --help map to letters missing from the short option string, so
  // they can only be given by their long names.
  static const option kLong[] = {
      {"values", no_argument, nullptr, 'v'},
      {"realtime", no_argument, nullptr, 'r'},
      {"sg2", required_argument, nullptr, 'g'},
      {"every", required_argument, nullptr, 'e'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  Options options;
  // optind is reset so a second call parses from the start again. opterr is 0, so getopt prints
  // nothing and the error text is built here instead.
  optind = 1;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "p:n:s:x:h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'p': options.plugin = optarg; break;
      case 'n': {
        // -n 0 is accepted: only row 0 is made.
        const std::optional<int> steps = whole_number(optarg, 0);
        if (!steps) {
          error = std::string("bad number of steps: ") + optarg;
          return {};
        }
        options.steps = *steps;
        break;
      }
      case 's': {
        std::optional<InputSet> set = input_set(optarg, error);
        if (!set) return {};
        options.sets.push_back(std::move(*set));
        break;
      }
      case 'x': options.parameters = optarg; break;
      case 'v': options.values = true; break;
      case 'r': options.realtime = true; break;
      case 'g': options.sg2 = optarg; break;
      case 'e': {
        // The interval must be at least 1 because the session takes the step number modulo it.
        const std::optional<int> every = whole_number(optarg, 1);
        if (!every) {
          error = std::string("bad step interval (want a whole number from 1): ") + optarg;
          return {};
        }
        options.every = *every;
        break;
      }
      // -h and --version return at once. They need no FILE, and the options after them are not
      // read.
      case 'h': options.help = true; return options;
      case 'V': options.version = true; return options;
      // getopt returns '?' for an unknown option or a missing argument. argv[optind - 1] is the
      // word it last consumed.
      default: error = "unknown option or missing argument: " + std::string(argv[optind - 1]); return {};
    }
  }
  // Exactly one operand must be left after the options.
  if (optind != argc - 1) {
    error = optind == argc ? "no FILE given" : "more than one FILE given";
    return {};
  }
  options.file = argv[optind];
  if (!sets_within_steps(options, error)) return {};
  return options;
}

}  // namespace zelta::y7sim
