#include "tools/y7sim_options.h"

#include <getopt.h>

#include <charconv>

namespace zelta::y7sim {

namespace {

// A whole decimal number of at least `least`.
std::optional<int> whole_number(std::string_view text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < least) return {};
  return value;
}

std::optional<InputSet> input_set(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  InputSet set;
  std::string_view name = text.substr(0, equals);
  set.text = text.substr(equals + 1);
  // A STEP prefix is digits and a colon; a name may hold colons of its own.
  const std::size_t colon = name.find(':');
  if (colon != std::string_view::npos && colon > 0 &&
      name.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos) {
    const std::optional<int> step = whole_number(name.substr(0, colon), 1);
    if (!step) return {};
    set.step = *step;
    name.remove_prefix(colon + 1);
  }
  set.name = name;
  return set;
}

}  // namespace

const char* usage() {
  return "usage: y7sim [-p PLUGIN] [-n STEPS] [-s [STEP:]NAME=TEXT]... [-x PARAMS] [--values] [--sg2 OUT] FILE\n"
         "  -p PLUGIN   a plug-in file, or lumo, runa or basra beside y7sim (default lumo)\n"
         "  -n STEPS    the number of steps (default 10)\n"
         "  -s [STEP:]NAME=TEXT\n"
         "              set input NAME to TEXT just before step STEP (default 1); repeatable\n"
         "  -x PARAMS   the parameter text for the plug-in's start\n"
         "  --values    print the plotted numbers instead of the value texts\n"
         "  --sg2 OUT   record the steps into the signal file OUT as the oscillograph does\n"
         "  -h          show this help\n"
         "FILE is handed to the plug-in unchanged. Prints CSV: a header of every input,\n"
         "output and temp name, row 0 as loaded, then one row per step.\n"
         "Exits 0, 1 when the plug-in reports an error, 2 when it cannot be bound.\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  static const option kLong[] = {
      {"values", no_argument, nullptr, 'v'},
      {"sg2", required_argument, nullptr, 'g'},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  Options options;
  optind = 1;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "p:n:s:x:h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'p': options.plugin = optarg; break;
      case 'n': {
        const std::optional<int> steps = whole_number(optarg, 0);
        if (!steps) {
          error = std::string("bad number of steps: ") + optarg;
          return {};
        }
        options.steps = *steps;
        break;
      }
      case 's': {
        std::optional<InputSet> set = input_set(optarg);
        if (!set) {
          error = std::string("bad input setting (want [STEP:]NAME=TEXT): ") + optarg;
          return {};
        }
        options.sets.push_back(std::move(*set));
        break;
      }
      case 'x': options.parameters = optarg; break;
      case 'v': options.values = true; break;
      case 'g': options.sg2 = optarg; break;
      case 'h': options.help = true; return options;
      default:
        error = "unknown option or missing argument: " + std::string(argv[optind - 1]);
        return {};
    }
  }
  if (optind != argc - 1) {
    error = optind == argc ? "no FILE given" : "more than one FILE given";
    return {};
  }
  options.file = argv[optind];
  return options;
}

}  // namespace zelta::y7sim
