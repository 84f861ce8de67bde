// SPDX-License-Identifier: Apache-2.0
// The editor's in-memory diagram: the name table and the five record tables of
// a Y7 file, each record carrying what the editor derives for it (pin labels,
// layout size, selection). Names are code page 1251 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/y7_layout.h"

namespace zelta::editor {

// What a new or broken link holds.
constexpr SourceRef kUnconnected{kLinkDirect, kSourceInput, 255};

struct Block : BlockRec {
  // Filled by matching the block to its type (prototype_table.h).
  int prototype = -1;  // slot in the prototype table
  std::uint8_t output_count = 0;
  std::vector<std::string> input_labels, input_types, output_labels, output_types;
  // A debug run's value text of each output pin; empty when the plug-in
  // gives none.
  std::vector<std::string> output_values;
  // Set by the view's layout, in grid cells.
  int width = 0, height = 0;
  bool selected = false;
};

struct Input : InputRec {
  int width = 0, height = 0;
  bool selected = false;
  std::string value;  // the last value typed for it in a debug run
};

struct Output : OutputRec {
  int width = 0, height = 0;
  bool selected = false;
  std::string text;
};

struct Constant : ConstRec {
  int width = 0, height = 0;
  bool selected = false;
};

struct TempVar : TempVarRec {
  std::string text;
};

struct Scheme {
  std::string description;  // a built-in type's description, else name 0
  std::string path;         // the file it was read from; empty for built-ins
  std::vector<std::string> names;
  std::vector<Block> blocks;
  std::vector<Input> inputs;
  std::vector<Constant> constants;
  std::vector<Output> outputs;
  std::vector<TempVar> temps;
  std::vector<std::string> annotations;  // lines of the companion ".def" file

  // The name at INDEX; empty for an index the table does not hold.
  const std::string& name(std::size_t index) const;
};

// Name 0 is the scheme's own name, which every save replaces by the file's
// name; no record shares it, or saving would rename that record too. So the
// look-ups below start at index 1.

// Index of the first name from index 1 on equal to TEXT, else -1.
int find_name(const Scheme& scheme, std::string_view text);
// Index of the first name from index 1 on equal to TEXT; appended when absent.
std::uint16_t find_or_add_name(Scheme& scheme, const std::string& text);
// Whether any record's type or name index is INDEX.
bool name_in_use(const Scheme& scheme, std::uint16_t index);
// Removes the first name equal to TEXT when no record uses it, renumbering
// the indexes above it. Name 0 (the scheme's own name) is never removed.
void release_name(Scheme& scheme, std::string_view text);
// The same for the name at INDEX.
void release_name_at(Scheme& scheme, std::uint16_t index);
// Points FIELD (a type or name index of a record of SCHEME) at TEXT and
// releases the old text when nothing else uses it. Other records that shared
// the old entry keep it: renaming one unnamed block names only that block.
void rename(Scheme& scheme, std::uint16_t& field, const std::string& text);

// Append a record with its names; -1 when its table is full.
int add_input(Scheme& scheme, const std::string& name, const std::string& type, int x, int y);
int add_constant(Scheme& scheme, const std::string& text, const std::string& type, int x, int y);
int add_output(Scheme& scheme, const std::string& name, const std::string& type, int x, int y);

// Deletes keep every SourceRef right: links from the deleted item are broken
// (kept inverted flag), indexes above it move down by one. The users of a
// deleted temp variable are linked to its source, inverted when exactly one
// of the two links was.
void delete_block(Scheme& scheme, std::size_t b);
void delete_temp(Scheme& scheme, std::size_t t);
void delete_input(Scheme& scheme, std::size_t i);
void delete_constant(Scheme& scheme, std::size_t c);
void delete_output(Scheme& scheme, std::size_t o);

// Exchange two records; links to scheme inputs follow the swap.
void swap_inputs(Scheme& scheme, std::size_t i, std::size_t j);
void swap_outputs(Scheme& scheme, std::size_t i, std::size_t j);

// Calls F(SourceRef&) for every block pin, output and temp variable source.
template <typename F>
void for_each_source(Scheme& scheme, F&& f) {
  for (Block& block : scheme.blocks) {
    for (SourceRef& pin : block.pins) f(pin);
  }
  for (Output& output : scheme.outputs) f(output.source);
  for (TempVar& temp : scheme.temps) f(temp.source);
}

// Calls F(uint16_t&) for every type and name index of every record (a
// const reference for a const scheme).
template <typename S, typename F>
void for_each_name_index(S& scheme, F&& f) {
  for (auto& r : scheme.blocks) {
    f(r.type);
    f(r.name);
  }
  for (auto& r : scheme.inputs) {
    f(r.type);
    f(r.name);
  }
  for (auto& r : scheme.constants) {
    f(r.type);
    f(r.text);
  }
  for (auto& r : scheme.outputs) {
    f(r.type);
    f(r.name);
  }
  for (auto& r : scheme.temps) {
    f(r.type);
    f(r.name);
  }
}

}  // namespace zelta::editor
