// SPDX-License-Identifier: Apache-2.0
// The link table: one Link per driven pin, temp variable and scheme output,
// ordered so that every value is produced before it is read, except on
// feedback links, which carry the previous step's value.
#pragma once

#include "core/scheme.h"

namespace zelta {

// Most passes the ordering may take; a scheme needing more does not settle.
constexpr int kMaxCountingPasses = 1001;

// Builds scheme.links in record order with their feedback flags. Sets status
// 99 for a link into a constant.
void build_link_table(Scheme& scheme);

// Orders the link table ("counting"). Returns false when it does not settle
// within the pass limit.
bool count_links(Scheme& scheme);

}  // namespace zelta
