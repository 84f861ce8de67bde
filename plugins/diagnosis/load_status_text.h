// SPDX-License-Identifier: Apache-2.0
// What a load status of the scheme core means, in a user's words.
#pragma once

#include <cstdint>
#include <string>

namespace shp {

// "the file cannot be opened" for 2, "not a Y7 file" for 13...; for a status
// the core does not give, "an unknown status".
std::string load_status_text(std::uint16_t status);

}  // namespace shp
