// SPDX-License-Identifier: Apache-2.0
#include "editor/document/fragment.h"

#include <algorithm>
#include <climits>

#include "core/code_page.h"
#include "editor/document/editing.h"
#include "editor/document/scheme_file.h"
#include "editor/document/selection.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

constexpr char kUnknownTypes[] = "ВНИМАНИЕ!\nНеизвестные типы блоков: %s\nВставка невозможна.";
constexpr char kCannotPaste[] = "Невозможно добавить блок";

// Deletes the records of TABLE that are not selected, from the last down,
// through the single deletes so the links are repaired as they are there.
template <typename Record, typename Erase>
void keep_selected(Scheme& s, std::vector<Record>& table, Erase erase) {
  for (std::size_t i = table.size(); i-- > 0;) {
    if (!table[i].selected) erase(s, i);
  }
}

// Where the fragment's records land in the diagram.
struct Offsets {
  std::size_t blocks, inputs, constants, temps;
};

// A fragment's link as the diagram numbers it; a link to nothing the
// fragment holds is broken.
SourceRef remap(const Scheme& f, const Offsets& at, SourceRef ref) {
  const auto broken = [&] { return SourceRef{ref.mode, kSourceInput, 255}; };
  switch (ref.kind) {
    case kSourceConstant:
      if (ref.index >= f.constants.size()) return broken();
      return {ref.mode, ref.kind, static_cast<std::uint8_t>(ref.index + at.constants)};
    case kSourceTemp:
      if (ref.index >= f.temps.size()) return broken();
      return {ref.mode, ref.kind, static_cast<std::uint8_t>(ref.index + at.temps)};
    case kSourceInput:
      if (ref.index >= f.inputs.size()) return broken();
      return {ref.mode, ref.kind, static_cast<std::uint8_t>(ref.index + at.inputs)};
    default:
      if (ref.kind >= f.blocks.size()) return broken();
      return {ref.mode, static_cast<std::uint8_t>(ref.kind + at.blocks), ref.index};
  }
}

bool unconnected(const SourceRef& ref) { return ref.kind == kSourceInput && ref.index == 255; }

// Type and name fields of a pasted record; names are made free first.
template <typename Record, typename Raw>
void carry_names(Document& doc, const Scheme& f, Record& r, std::uint16_t Raw::*name_field, bool free) {
  r.type = find_or_add_name(doc.scheme, f.name(r.type));
  const std::string& wanted = f.name(r.*name_field);
  r.*name_field = find_or_add_name(doc.scheme, free ? free_name(doc, wanted) : wanted);
}

// The block types of F the diagram cannot use, each once, as the message
// names them (a type without a name as "").
std::vector<std::string> unknown_types(const Document& doc, const Scheme& f) {
  std::vector<std::string> unknown;
  for (const Block& b : f.blocks) {
    const std::string& type = f.name(b.type);
    const std::string shown = type.empty() ? "\"\"" : cp1251_to_utf8(type);
    if (doc.prototypes.find(type) < 0 && std::find(unknown.begin(), unknown.end(), shown) == unknown.end()) {
      unknown.push_back(shown);
    }
  }
  return unknown;
}

}  // namespace

bool copy_fragment(const Scheme& scheme, std::vector<std::uint8_t>& out) {
  if (selected_count(scheme) == 0) return false;
  Scheme f;
  f.names = scheme.names;
  f.blocks = scheme.blocks;
  f.inputs = scheme.inputs;
  f.constants = scheme.constants;
  f.outputs = scheme.outputs;
  f.temps = scheme.temps;
  if (!f.names.empty()) f.names[0].clear();
  keep_selected(f, f.outputs, delete_output);
  keep_selected(f, f.constants, delete_constant);
  keep_selected(f, f.inputs, delete_input);
  keep_selected(f, f.blocks, delete_block);
  return scheme_file_bytes(f, out);
}

bool read_fragment(const std::uint8_t* data, std::size_t size, Scheme& fragment) {
  return read_scheme_bytes(data, size, fragment);
}

std::string free_name(const Document& doc, const std::string& wanted) {
  if (wanted.empty() || !name_taken(doc, wanted)) return wanted;
  // The names are finitely many, so some suffix is free.
  for (unsigned n = 1;; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    const std::size_t keep = kMaxNameLength > suffix.size() ? kMaxNameLength - suffix.size() : 0;
    const std::string candidate = wanted.substr(0, std::min(wanted.size(), keep)) + suffix;
    if (!name_taken(doc, candidate)) return candidate;
  }
}

PasteResult paste_fragment(Document& doc, const Scheme& f, int x, int y) {
  if (doc.debug_running) return PasteResult::busy;
  if (f.blocks.empty() && f.inputs.empty() && f.constants.empty() && f.outputs.empty()) return PasteResult::empty;
  // An empty list is no proof: a type without a name must be refused too.
  if (const std::vector<std::string> unknown = unknown_types(doc, f); !unknown.empty()) {
    std::string list;
    for (const std::string& type : unknown) list += (list.empty() ? "" : ", ") + type;
    doc.messages().show(format_text(kUnknownTypes, {list}), MessageIcon::stop);
    return PasteResult::unknown_types;
  }
  Scheme& s = doc.scheme;
  const auto fits = [](std::size_t have, std::size_t add, int most) {
    return have + add <= static_cast<std::size_t>(most);
  };
  if (!fits(s.blocks.size(), f.blocks.size(), kMaxBlocks) ||
      !fits(s.inputs.size(), f.inputs.size(), kMaxRecordsPerKind) ||
      !fits(s.constants.size(), f.constants.size(), kMaxRecordsPerKind) ||
      !fits(s.outputs.size(), f.outputs.size(), kMaxRecordsPerKind) ||
      !fits(s.temps.size(), f.temps.size(), kMaxRecordsPerKind)) {
    doc.messages().show(kCannotPaste, MessageIcon::stop);
    return PasteResult::no_room;
  }

  int min_x = INT_MAX, min_y = INT_MAX, max_x = 0, max_y = 0;
  const auto extent = [&](const auto& table) {
    for (const auto& r : table) {
      min_x = std::min<int>(min_x, r.x);
      min_y = std::min<int>(min_y, r.y);
      max_x = std::max<int>(max_x, r.x);
      max_y = std::max<int>(max_y, r.y);
    }
  };
  extent(f.blocks);
  extent(f.inputs);
  extent(f.constants);
  extent(f.outputs);
  // Every element stays on the sheet, off its first cell.
  const int dx = std::max(std::min(x - min_x, 254 - max_x), 1 - min_x);
  const int dy = std::max(std::min(y - min_y, 254 - max_y), 1 - min_y);
  const auto place = [&](auto& r) {
    r.x = static_cast<std::uint8_t>(std::clamp(r.x + dx, 1, 254));
    r.y = static_cast<std::uint8_t>(std::clamp(r.y + dy, 1, 254));
    r.selected = true;
  };

  select_none(s);
  const Offsets at{s.blocks.size(), s.inputs.size(), s.constants.size(), s.temps.size()};
  for (Block b : f.blocks) {
    carry_names(doc, f, b, &Block::name, true);
    for (SourceRef& pin : b.pins) pin = remap(f, at, pin);
    place(b);
    s.blocks.push_back(std::move(b));
  }
  for (Input r : f.inputs) {
    carry_names(doc, f, r, &Input::name, true);
    place(r);
    s.inputs.push_back(std::move(r));
  }
  for (Constant r : f.constants) {
    carry_names(doc, f, r, &Constant::text, false);
    place(r);
    s.constants.push_back(std::move(r));
  }
  for (Output r : f.outputs) {
    carry_names(doc, f, r, &Output::name, true);
    r.source = remap(f, at, r.source);
    place(r);
    s.outputs.push_back(std::move(r));
  }
  for (TempVar r : f.temps) {
    carry_names(doc, f, r, &TempVar::name, true);
    r.source = remap(f, at, r.source);
    s.temps.push_back(std::move(r));
  }

  // Pins as the diagram's type has them; links from output pins a type does
  // not have are broken, and a temp variable left without a source goes.
  for (std::size_t b = at.blocks; b < s.blocks.size(); ++b) {
    Block& block = s.blocks[b];
    const auto slot = static_cast<std::size_t>(doc.prototypes.find(s.name(block.type)));
    const std::size_t declared = doc.prototypes.slots[slot]->inputs.size();
    if (block.pins.size() < declared) block.pins.resize(declared, kUnconnected);
    match_to_prototype(block, s, doc.prototypes);
  }
  const auto repair = [&](SourceRef& ref) {
    if (ref.kind < kSourceConstant && ref.kind >= at.blocks && ref.index >= s.blocks[ref.kind].output_count) {
      ref = SourceRef{ref.mode, kSourceInput, 255};
    }
  };
  for (std::size_t b = at.blocks; b < s.blocks.size(); ++b) {
    for (SourceRef& pin : s.blocks[b].pins) repair(pin);
  }
  for (std::size_t o = s.outputs.size() - f.outputs.size(); o < s.outputs.size(); ++o) repair(s.outputs[o].source);
  for (std::size_t t = at.temps; t < s.temps.size(); ++t) repair(s.temps[t].source);
  for (std::size_t t = s.temps.size(); t-- > at.temps;) {
    if (unconnected(s.temps[t].source) || s.temps[t].source.kind >= kSourceConstant) delete_temp(s, t);
  }
  doc.push_snapshot();
  return PasteResult::pasted;
}

}  // namespace zelta::editor
