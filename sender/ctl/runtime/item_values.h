// SPDX-License-Identifier: Apache-2.0
// Values of the program's items in the engine's cells and as the outside sees
// them: a BOOL is 0 or 1 and TIME counts milliseconds there, while the cells
// hold -1 for TRUE and TIME in ticks of 10 us.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/runa/value_cells.h"
#include "sender/ctl/io_map.h"

namespace zelta::sender {

runa::ValueType cell_type(IoType type);

double outside_value(runa::ValueType type, double stored);
double stored_value(runa::ValueType type, double outside);

// The value as the simulators write it: "TRUE", "12", "0.5", "T#1.500s".
std::string value_text(IoType type, double outside);

// A literal of the type, as the simulators read an input's text; nothing when
// the text is none.
std::optional<double> read_value_text(IoType type, std::string_view text);

}  // namespace zelta::sender
