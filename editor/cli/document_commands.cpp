// SPDX-License-Identifier: Apache-2.0
// The commands that load a diagram through the editor's load path.
#include <cstdio>

#include "core/code_page.h"
#include "editor/cli/cli_support.h"
#include "editor/cli/commands.h"
#include "editor/document/document.h"

namespace zelta::editor::cli {

namespace {

// Keeps the signal list the document publishes last.
class KeptSignals : public SignalList {
 public:
  struct Signal {
    std::string name, type;
  };
  // One entry per index of the list last published; an index that set_size made room for but
  // set_item never filled stays an empty name and type.
  std::vector<Signal> signals;

  void scheme_saved_or_loaded(int, const std::string&) override {}
  // A new publication replaces every earlier entry rather than merging with it, so after a load
  // only the last list the document published is kept.
  void set_size(int count) override { signals.assign(static_cast<std::size_t>(count), Signal{}); }
  void set_item(int index, const std::string& name, const std::string& type) override {
    // An index outside the last size is dropped, including any set_item that arrives before
    // set_size.
    if (index >= 0 && static_cast<std::size_t>(index) < signals.size()) {
      signals[static_cast<std::size_t>(index)] = {name, type};
    }
  }
};

}  // namespace

int resave_command(const std::vector<std::string>& args) {
  CommandLine line;
  if (!parse_command_line(args, {}, line) || line.files.size() != 2) return kExitUsage;
  PrintedMessages messages;
  Document doc(messages);
  // The library is built from IN's path before the load, so block types kept next to the scheme
  // are found.
  build_library(doc.prototypes, line, line.files[0], messages);
  std::vector<std::string> missing;
  // What could not be read is never written over OUT.
  if (!load_scheme(doc, line.files[0], missing)) return kExitFailure;
  if (!doc.save(line.files[1])) return kExitFailure;
  // The save went through, but the status is still a failure when types were missing, since their
  // blocks are absent from OUT.
  return missing_types_status(line.files[0], missing);
}

int signals_command(const std::vector<std::string>& args) {
  CommandLine line;
  if (!parse_command_line(args, {}, line) || line.files.size() != 1) return kExitUsage;
  PrintedMessages messages;
  KeptSignals kept;
  // Passing KEPT makes the load publish its signal list into it.
  Document doc(messages, &kept);
  build_library(doc.prototypes, line, line.files[0], messages);
  std::vector<std::string> missing;
  if (!load_scheme(doc, line.files[0], missing)) return kExitFailure;
  // One "index,name,type" line per entry, unfilled entries included, with both fields converted
  // from CP1251 to UTF-8.
  for (std::size_t i = 0; i < kept.signals.size(); ++i) {
    std::printf("%zu,%s,%s\n", i, cp1251_to_utf8(kept.signals[i].name).c_str(),
                cp1251_to_utf8(kept.signals[i].type).c_str());
  }
  return missing_types_status(line.files[0], missing);
}

}  // namespace zelta::editor::cli
