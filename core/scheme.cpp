// SPDX-License-Identifier: Apache-2.0
#include "core/scheme.h"

#include <cstdio>

#include "core/builtin.h"
#include "core/link_table.h"
#include "core/y7_file.h"
#include "platform/file_lookup.h"

namespace zelta {

namespace {

// The built-in name of a load name: its extension removed, its case kept.
std::string builtin_name_of(const std::string& load_name) {
  const std::size_t name_start = platform::file_name_start(load_name);
  // A dot before the file name starts lies in a folder part, not an extension, and then the name
  // is kept whole.
  const std::size_t dot = load_name.rfind('.');
  if (dot != std::string::npos && dot >= name_start) return load_name.substr(0, dot);
  return load_name;
}

}  // namespace

const std::string& Scheme::name(std::size_t index) const {
  static const std::string kNoName;
  // An out-of-range index gets a shared static empty string, so the returned reference stays valid
  // after the call.
  return index < names.size() ? names[index] : kNoName;
}

void construct(Scheme& scheme, const std::string& load_name, bool builtin, platform::FolderListings* listings) {
  // Resetting first drops every table and returns the status to loaded before any step fills them.
  scheme = Scheme{};
  if (builtin) {
    // Inline built-ins are marked as prototypes but given a non-zero status, so ok() is false for
    // them.
    if (is_inline_name(load_name)) {
      scheme.is_prototype = true;
      scheme.status = kStatusInlineBuiltin;
      return;
    }
    build_prototype(scheme, builtin_name_of(load_name));
    return;
  }
  load_scheme_file(scheme, load_name, listings);
  // Each stage runs only when the one before it succeeded; a failure keeps its own status and the
  // later stages do not run.
  if (!scheme.ok()) return;
  build_link_table(scheme);
  if (!scheme.ok()) return;
  if (!count_links(scheme)) {
    // Ending the process here would take the editor down with the plug-in
    // that loaded the scheme; the scheme is refused instead.
    std::printf("\nCounting Error !!!\n");
    std::fflush(stdout);
    scheme.status = kStatusCountingError;
  }
}

Scheme construct(const std::string& load_name, bool builtin, platform::FolderListings* listings) {
  Scheme scheme;
  construct(scheme, load_name, builtin, listings);
  return scheme;
}

int find_or_add_name(Scheme& scheme, const std::string& text) {
  for (std::size_t i = 0; i < scheme.names.size(); ++i) {
    if (scheme.names[i] == text) return static_cast<int>(i);
  }
  // With a capacity of 0, as a loaded file has, every new name fails; with 65535, the highest
  // index a new name can get is 65533.
  if (static_cast<int>(scheme.names.size()) < scheme.name_capacity - 1) {
    scheme.names.push_back(text);
    return static_cast<int>(scheme.names.size()) - 1;
  }
  // Names already present are still found when the table is full; only a new name sets the status.
  scheme.status = kStatusTableFull;
  return -99;
}

int add_input(Scheme& scheme) {
  if (static_cast<int>(scheme.inputs.size()) >= scheme.input_capacity) {
    scheme.status = kStatusTableFull;
    return -1;
  }
  scheme.inputs.emplace_back();
  return static_cast<int>(scheme.inputs.size()) - 1;
}

int add_output(Scheme& scheme) {
  if (static_cast<int>(scheme.outputs.size()) >= scheme.output_capacity) {
    scheme.status = kStatusTableFull;
    return -1;
  }
  OutputRec output;
  // A new output starts marked as not connected, which is what is_empty looks for.
  output.source = SourceRef{kLinkNotConnected, 0, 0};
  scheme.outputs.push_back(output);
  return static_cast<int>(scheme.outputs.size()) - 1;
}

bool is_empty(const Scheme& scheme) {
  // Inputs, constants and temps do not count; only blocks and connected outputs make a scheme
  // non-empty.
  if (!scheme.blocks.empty()) return false;
  for (const OutputRec& output : scheme.outputs) {
    if (output.source.mode != kLinkNotConnected) return false;
  }
  return true;
}

}  // namespace zelta
