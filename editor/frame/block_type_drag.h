// SPDX-License-Identifier: Apache-2.0
// A block type dragged from the project bar onto the sheet travels as its
// name (code page 1251 bytes) under this format, so a drop needs no slot
// number that another editor's table may not share.
#pragma once

namespace zelta::editor {

inline constexpr char kBlockTypeMime[] = "application/x-zelta-block-type";

}  // namespace zelta::editor
