// SPDX-License-Identifier: Apache-2.0
// The link rebuild: the link list derived from the connection tables, the
// blocks' resolved types and the type check of every link.
#pragma once

#include <string_view>

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"

namespace zelta::view {

// Whether TYPE names one of the generic type classes ("ANY", "ANY_NUM"...).
bool is_generic_type(std::string_view type);

// Empties the link list (no drag survives it) and builds it again: block
// inputs in block order, then scheme outputs; resolves block types through
// their temp variables; marks every link whose end types do not match.
// Needs the layout's sizes.
void rebuild_links(const editor::Scheme& scheme, Diagram& diagram);

}  // namespace zelta::view
