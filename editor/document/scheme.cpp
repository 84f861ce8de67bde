// SPDX-License-Identifier: Apache-2.0
#include "editor/document/scheme.h"

#include <utility>

namespace zelta::editor {

namespace {

template <typename Record>
int append_record(std::vector<Record>& table, Record record) {
  table.push_back(std::move(record));
  return static_cast<int>(table.size() - 1);
}

template <typename Record, typename Raw>
void remove_with_names(Scheme& scheme, std::vector<Record>& table, std::size_t index, std::uint16_t Raw::*name_field) {
  // The name and type text are copied before the erase. The record must be gone before the
  // release, or its own fields would still count as uses.
  const std::string name = scheme.name(table[index].*name_field);
  const std::string type = scheme.name(table[index].type);
  table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
  // release_name drops an entry only when no other record still uses it. It looks up by text, so
  // the index shift from the first release does not affect the second.
  release_name(scheme, name);
  release_name(scheme, type);
}

// Links from item INDEX of a kind whose indexes are in SourceRef.index.
void unlink_indexed(Scheme& scheme, std::uint8_t kind, std::size_t index) {
  for_each_source(scheme, [&](SourceRef& ref) {
    // Index 255 marks an unconnected link and is left alone.
    if (ref.kind != kind || ref.index == 255) return;
    if (ref.index == index) {
      ref.kind = kSourceInput;
      ref.index = 255;
    } else if (ref.index > index) {
      --ref.index;
    }
  });
}

}  // namespace

const std::string& Scheme::name(std::size_t index) const {
  // An index past the table returns a reference to this static empty string instead of failing.
  static const std::string kNoName;
  return index < names.size() ? names[index] : kNoName;
}

int find_name(const Scheme& scheme, std::string_view text) {
  // The search starts at 1, so the scheme's own name is never handed out as a record's name. A
  // record text equal to it gets an entry of its own.
  for (std::size_t i = 1; i < scheme.names.size(); ++i) {
    if (scheme.names[i] == text) return static_cast<int>(i);
  }
  return -1;
}

std::uint16_t find_or_add_name(Scheme& scheme, const std::string& text) {
  // This reserves index 0 for the scheme's own name before the first record name goes in.
  if (scheme.names.empty()) scheme.names.emplace_back();  // the scheme's own name comes first
  const int found = find_name(scheme, text);
  if (found >= 0) return static_cast<std::uint16_t>(found);
  scheme.names.push_back(text);
  return static_cast<std::uint16_t>(scheme.names.size() - 1);
}

bool name_in_use(const Scheme& scheme, std::uint16_t index) {
  bool used = false;
  // Every name field of every record is visited; one match is enough.
  for_each_name_index(scheme, [&](const std::uint16_t& field) { used = used || field == index; });
  return used;
}

void release_name_at(Scheme& scheme, std::uint16_t index) {
  // Name 0 is the scheme's own name even when no record uses it.
  if (index == 0 || index >= scheme.names.size() || name_in_use(scheme, index)) return;
  scheme.names.erase(scheme.names.begin() + index);
  // After the erase, every field above the removed index moves down one to keep pointing at the
  // same text.
  for_each_name_index(scheme, [&](std::uint16_t& field) {
    if (field > index) --field;
  });
}

void release_name(Scheme& scheme, std::string_view text) {
  const int index = find_name(scheme, text);
  // A result of 0 is impossible from find_name; -1 means the text is not in the table.
  if (index > 0) release_name_at(scheme, static_cast<std::uint16_t>(index));
}

void rename(Scheme& scheme, std::uint16_t& field, const std::string& text) {
  const std::string old = scheme.name(field);
  if (old == text) return;
  // The field is switched before the old text is released. While the field still pointed at it,
  // the old entry would count as in use and would not be dropped.
  field = find_or_add_name(scheme, text);
  release_name(scheme, old);
}

int add_input(Scheme& scheme, const std::string& name, const std::string& type, int x, int y) {
  // When the table is full, the result is -1 and no name is added.
  if (scheme.inputs.size() >= static_cast<std::size_t>(kMaxRecordsPerKind)) return -1;
  Input input;
  input.name = find_or_add_name(scheme, name);
  input.type = find_or_add_name(scheme, type);
  input.x = static_cast<std::uint8_t>(x);
  input.y = static_cast<std::uint8_t>(y);
  return append_record(scheme.inputs, std::move(input));
}

int add_constant(Scheme& scheme, const std::string& text, const std::string& type, int x, int y) {
  if (scheme.constants.size() >= static_cast<std::size_t>(kMaxRecordsPerKind)) return -1;
  Constant constant;
  constant.text = find_or_add_name(scheme, text);
  constant.type = find_or_add_name(scheme, type);
  constant.x = static_cast<std::uint8_t>(x);
  constant.y = static_cast<std::uint8_t>(y);
  return append_record(scheme.constants, std::move(constant));
}

int add_output(Scheme& scheme, const std::string& name, const std::string& type, int x, int y) {
  if (scheme.outputs.size() >= static_cast<std::size_t>(kMaxRecordsPerKind)) return -1;
  Output output;
  output.name = find_or_add_name(scheme, name);
  output.type = find_or_add_name(scheme, type);
  output.x = static_cast<std::uint8_t>(x);
  output.y = static_cast<std::uint8_t>(y);
  // A new output starts with no source.
  output.source = kUnconnected;
  return append_record(scheme.outputs, std::move(output));
}

void delete_temp(Scheme& scheme, std::size_t t) {
  // The users take over the temp variable's source as it will be numbered
  // once the variable is gone; a variable fed by itself leaves them unlinked.
  SourceRef own = scheme.temps[t].source;
  // If the temp variable feeds itself, its users cannot inherit a source and become unlinked.
  if (own.kind == kSourceTemp && own.index == t) {
    own = kUnconnected;
  } else if (own.kind == kSourceTemp && own.index > t && own.index != 255) {
    --own.index;
  }
  for_each_source(scheme, [&](SourceRef& ref) {
    if (ref.kind != kSourceTemp) return;
    if (ref.index == t) {
      // Two inversions on the way cancel; taking only the temp variable's
      // flag would silently drop the user's own inversion.
      const bool inverted = (ref.mode == kLinkInverted) != (own.mode == kLinkInverted);
      ref = SourceRef{inverted ? kLinkInverted : kLinkDirect, own.kind, own.index};
    } else if (ref.index > t && ref.index != 255) {
      --ref.index;
    }
  });
  remove_with_names(scheme, scheme.temps, t, &TempVarRec::name);
}

void delete_block(Scheme& scheme, std::size_t b) {
  for (std::size_t t = 0; t < scheme.temps.size();) {
    // Only temp variables fed by block b go. The index is not advanced after a delete, because the
    // next variable has moved into slot t.
    if (scheme.temps[t].source.kind == b) {
      delete_temp(scheme, t);
    } else {
      ++t;
    }
  }
  remove_with_names(scheme, scheme.blocks, b, &BlockRec::name);
  for_each_source(scheme, [&](SourceRef& ref) {
    // Links to block b break, and links to later blocks drop by one. Kinds from kSourceConstant up
    // are not block indexes and are left unchanged.
    if (ref.kind == b) {
      ref.kind = kSourceInput;
      ref.index = 255;
    } else if (ref.kind > b && ref.kind < kSourceConstant) {
      --ref.kind;
    }
  });
}

void delete_input(Scheme& scheme, std::size_t i) {
  remove_with_names(scheme, scheme.inputs, i, &InputRec::name);
  // The input goes first; then links to it break and links to later inputs shift down.
  unlink_indexed(scheme, kSourceInput, i);
}

void delete_constant(Scheme& scheme, std::size_t c) {
  remove_with_names(scheme, scheme.constants, c, &ConstRec::text);
  unlink_indexed(scheme, kSourceConstant, c);
}

// Nothing links to an output, so only the record and its names go.
void delete_output(Scheme& scheme, std::size_t o) { remove_with_names(scheme, scheme.outputs, o, &OutputRec::name); }

void swap_inputs(Scheme& scheme, std::size_t i, std::size_t j) {
  if (i == j) return;
  std::swap(scheme.inputs[i], scheme.inputs[j]);
  // Links trade places with the records. Swapping inputs 0 and 2 turns links to 0 into links to 2,
  // and links to 2 into links to 0.
  for_each_source(scheme, [&](SourceRef& ref) {
    if (ref.kind != kSourceInput) return;
    if (ref.index == i) {
      ref.index = static_cast<std::uint8_t>(j);
    } else if (ref.index == j) {
      ref.index = static_cast<std::uint8_t>(i);
    }
  });
}

// No link names an output, so only the records trade places.
void swap_outputs(Scheme& scheme, std::size_t i, std::size_t j) { std::swap(scheme.outputs[i], scheme.outputs[j]); }

}  // namespace zelta::editor
