// SPDX-License-Identifier: Apache-2.0
// A small diagram for the tests of editing several elements: an input and a
// constant feeding ADD "A", ADD feeding NOT, NOT's output carried by temp
// variable "T" to output "Out". Sizes are set as the view's layout would.
#pragma once

#include <string>
#include <vector>

#include "editor/document/editing.h"
#include "editor/document/text_1251.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor::testing {

struct GroupFixture {
  DocumentFixture f;
  Document& doc = f.doc;
  Scheme& s = f.doc.scheme;

  GroupFixture() { build(doc); }

  static void build(Document& d) {
    Scheme& sc = d.scheme;
    const int add = insert_block(d, d.prototypes.find("ADD"), "A", 6, 4);
    const int inv = insert_block(d, d.prototypes.find("NOT"), "", 14, 4);
    insert_item(d, ItemKind::input, "In", "INT", 2, 4);
    insert_item(d, ItemKind::constant, "3", "INT", 2, 7);
    insert_item(d, ItemKind::output, "Out", "INT", 22, 4);
    sc.blocks[add].pins = {from_input(0), from_constant(0)};
    sc.blocks[inv].pins = {from_block(add, 0, true)};
    sc.temps.push_back(raw_temp(sc, "T", from_block(inv)));
    sc.outputs[0].source = from_temp(0);
    for (Block& b : sc.blocks) b.width = 4, b.height = 3;
    const auto item_size = [](auto& table) {
      for (auto& r : table) r.width = 3, r.height = 1;
    };
    item_size(sc.inputs);
    item_size(sc.constants);
    item_size(sc.outputs);
    d.push_snapshot();
  }
};

// Which of blocks A and NOT, In, =3 and Out are selected, as five letters.
inline std::string selection(const Scheme& s) {
  std::string out;
  for (const Block& b : s.blocks) out += b.selected ? 'x' : '.';
  for (const Input& r : s.inputs) out += r.selected ? 'x' : '.';
  for (const Constant& r : s.constants) out += r.selected ? 'x' : '.';
  for (const Output& r : s.outputs) out += r.selected ? 'x' : '.';
  return out;
}

// What a link points at, by name, so that schemes numbered differently compare.
inline std::string source_text(const Scheme& s, const SourceRef& ref) {
  const std::string inverted = ref.mode == kLinkInverted ? "!" : "";
  switch (ref.kind) {
    case kSourceConstant: return inverted + "const " + s.name(s.constants[ref.index].text);
    case kSourceTemp: return inverted + "temp " + s.name(s.temps[ref.index].name);
    case kSourceInput:
      return inverted + (ref.index == 255 ? std::string("none") : "input " + s.name(s.inputs[ref.index].name));
    default:
      return inverted + "block " + s.name(s.blocks[ref.kind].type) + ":" + s.name(s.blocks[ref.kind].name) + "." +
             std::to_string(ref.index);
  }
}

// Every element and link of S in words, positions included.
inline std::vector<std::string> describe(const Scheme& s) {
  std::vector<std::string> out;
  const auto at = [](const auto& r) { return " @" + std::to_string(r.x) + "," + std::to_string(r.y); };
  for (const Block& b : s.blocks) {
    std::string line = "block " + s.name(b.type) + ":" + s.name(b.name) + at(b) + " <-";
    for (const SourceRef& pin : b.pins) line += " [" + source_text(s, pin) + "]";
    out.push_back(line);
  }
  for (const Input& r : s.inputs) out.push_back("input " + s.name(r.name) + " " + s.name(r.type) + at(r));
  for (const Constant& r : s.constants) out.push_back("const " + s.name(r.text) + " " + s.name(r.type) + at(r));
  for (const Output& r : s.outputs)
    out.push_back("output " + s.name(r.name) + " " + s.name(r.type) + at(r) + " <- " + source_text(s, r.source));
  for (const TempVar& r : s.temps) out.push_back("temp " + s.name(r.name) + " <- " + source_text(s, r.source));
  return out;
}

}  // namespace zelta::editor::testing
