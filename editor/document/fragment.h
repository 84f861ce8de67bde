// SPDX-License-Identifier: Apache-2.0
// Part of one diagram carried to another (or the same) through the
// clipboard: the selected elements, the temp variables on their blocks'
// outputs and the links among them, held as the bytes of a Y7 file so that
// one writer and one reader serve files and fragments alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/document.h"

namespace zelta::editor {

inline constexpr char kFragmentMimeType[] = "application/x-zelta-fragment";

// The selection of SCHEME as a fragment. Links from elements outside it are
// broken (their inverted flags kept), positions stay where they are. False
// when nothing is selected or the names do not fit the format.
bool copy_fragment(const Scheme& scheme, std::vector<std::uint8_t>& out);

// Reads fragment bytes from outside (the clipboard) into an empty FRAGMENT;
// false for bytes a Y7 reader refuses.
bool read_fragment(const std::uint8_t* data, std::size_t size, Scheme& fragment);

// WANTED when no name of the diagram or type clashes with it, else the first
// free of WANTED_1, WANTED_2, ... (WANTED shortened to keep within the name
// length). An empty name stays empty.
std::string free_name(const Document& doc, const std::string& wanted);

enum class PasteResult { pasted, empty, unknown_types, no_room, busy };

// Adds the fragment's elements with their top-left element at cell (X, Y)
// (kept on the sheet), names that would clash renamed by free_name, and
// makes them the selection. A block type the diagram cannot use is reported
// by name and nothing is added; so is a paste past the tables' limits. One
// snapshot.
PasteResult paste_fragment(Document& doc, const Scheme& fragment, int x, int y);

}  // namespace zelta::editor
