// SPDX-License-Identifier: Apache-2.0
#include "tests/interop/plcopen/plcopen_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/code_page.h"
#include "editor/document/document.h"
#include "editor/document/library.h"

namespace zelta::interop::plcopen::testing {

namespace {

// Shows nothing and answers every confirmation with false, so loading a document never stops to
// wait for a user and any question it asks is declined.
class Quiet : public editor::UserMessages {
 public:
  void show(const std::string&, editor::MessageIcon) override {}
  bool confirm(const std::string&, editor::MessageIcon) override { return false; }
};

// Names the source a pin, output or temp reads from: kind first selects the input, constant or
// temp table, and the name is used only when index is within it. Any other kind below the block
// count is read as block number kind, pin index; for example kind 3, index 1 in a scheme of five
// blocks gives "block 3.1". Everything else gives "unconnected". An input, constant or temp index
// past the end of its table falls through to the block test.
std::string ref_text(const editor::Scheme& s, const SourceRef& ref) {
  std::string target;
  if (ref.kind == kSourceInput && ref.index < s.inputs.size()) {
    target = "input " + s.name(s.inputs[ref.index].name);
  } else if (ref.kind == kSourceConstant && ref.index < s.constants.size()) {
    target = "constant " + std::to_string(ref.index);
  } else if (ref.kind == kSourceTemp && ref.index < s.temps.size()) {
    target = "temp " + s.name(s.temps[ref.index].name);
  } else if (ref.kind < s.blocks.size()) {
    target = "block " + std::to_string(ref.kind) + "." + std::to_string(ref.index);
  } else {
    return "unconnected";
  }
  // The inversion prefix goes on every connected source, so an inverted link to input A reads "not
  // input A".
  return (ref.mode == kLinkInverted ? "not " : "") + target;
}

}  // namespace

std::string examples_dir() { return std::string(ZELTA_SOURCE_TREE) + "/examples"; }
std::string data_file(const std::string& name) {
  return std::string(ZELTA_SOURCE_TREE) + "/tests/interop/plcopen/data/" + name;
}
std::string standard_library_dir() { return std::string(ZELTA_BIN_TREE) + "/library"; }

bool load(const std::string& path, const std::vector<std::string>& dirs, Loaded& loaded) {
  Quiet quiet;
  editor::Document doc(quiet);
  editor::build_prototype_table(doc.prototypes, dirs, quiet);
  editor::Scheme stored;
  if (editor::read_scheme_file(path, stored) != editor::FileRead::ok) return false;
  for (const editor::Block& b : stored.blocks) {
    if (doc.prototypes.find(stored.name(b.type)) < 0) return false;
  }
  if (!doc.load(path)) return false;
  // Both are copied out because doc and its table end when this function returns.
  loaded.scheme = doc.scheme;
  loaded.types = doc.prototypes;
  return true;
}

std::string describe(const editor::Scheme& s) {
  std::ostringstream out;
  // Every record line ends with its position, as in " @10,0".
  auto at = [](int x, int y) { return " @" + std::to_string(x) + "," + std::to_string(y); };
  for (const editor::Input& in : s.inputs)
    out << "input " << s.name(in.name) << ":" << s.name(in.type) << at(in.x, in.y) << "\n";
  for (const editor::Constant& c : s.constants) {
    std::string text = s.name(c.text);
    // A constant saved as "=5" and one held as "5" both print "5", so an imported scheme compares
    // equal to the saved one.
    if (!text.empty() && text[0] == '=') text.erase(0, 1);
    out << "constant " << text << ":" << s.name(c.type) << at(c.x, c.y) << "\n";
  }
  for (const editor::Block& b : s.blocks) {
    out << "block " << s.name(b.name) << ":" << s.name(b.type) << at(b.x, b.y);
    // Pins print in their stored order, each as its source in brackets, so pin order is part of
    // the comparison.
    for (const SourceRef& pin : b.pins) out << " [" << ref_text(s, pin) << "]";
    out << "\n";
  }
  for (const editor::Output& o : s.outputs) {
    out << "output " << s.name(o.name) << ":" << s.name(o.type) << at(o.x, o.y) << " [" << ref_text(s, o.source)
        << "]\n";
  }
  for (const editor::TempVar& t : s.temps) {
    out << "temp " << s.name(t.name) << ":" << s.name(t.type) << " [" << ref_text(s, t.source) << "]\n";
  }
  return out.str();
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  // Reads the bytes unchanged; a file that cannot be opened gives an empty string.
  all << in.rdbuf();
  return all.str();
}

const ImportedPou* find_pou(const ImportResult& result, const std::string& name) {
  for (const ImportedPou& pou : result.pous) {
    if (pou.name == name) return &pou;
  }
  // ADD_FAILURE fails the test but lets it go on, so callers must check for nullptr before using
  // the result.
  ADD_FAILURE() << "no POU " << name;
  return nullptr;
}

}  // namespace zelta::interop::plcopen::testing
