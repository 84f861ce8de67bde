// SPDX-License-Identifier: Apache-2.0
// A standard function block as a block type file: a scheme with the block's
// type name as its own name and its pins as inputs and outputs, no links.
#pragma once

#include <string>

#include "core/scheme_builder.h"
#include "library/standard_blocks.h"

namespace zelta::library {

// The inputs stand in one column and the outputs in another, each from the
// top down in pin order, so that saving, which sorts them by position, keeps
// the pin order.
SchemeBuilder prototype_of(const StandardBlock& block);

// "TON.y7": the name the editor saves a scheme of that name under.
std::string prototype_file_name(const StandardBlock& block);

// Writes every block's file into `folder`; 0 on success, else the first
// writer's failure, with the file and the system's reason in `error`.
int write_prototypes(const std::string& folder, std::string& error);

}  // namespace zelta::library
