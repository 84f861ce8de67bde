// SPDX-License-Identifier: Apache-2.0
// The diagnostic listing of a scheme.
#pragma once

#include <string>

#include "core/scheme.h"

namespace zelta {

std::string dump_scheme(const Scheme& scheme, bool with_links);

}  // namespace zelta
