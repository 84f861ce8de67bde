// SPDX-License-Identifier: Apache-2.0
// The order in which the engines evaluate a scheme's blocks, for the
// executionOrderId of the blocks written out.
#pragma once

#include <vector>

#include "editor/document/scheme.h"

namespace zelta::interop::plcopen {

// One number per block, from 1: blocks in the order the ordered link table
// first reads their outputs, then the blocks whose outputs nothing reads, in
// table order. Table order when the links do not settle.
std::vector<int> block_execution_order(const editor::Scheme& scheme);

}  // namespace zelta::interop::plcopen
