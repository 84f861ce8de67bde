// SPDX-License-Identifier: Apache-2.0
// The literal normaliser: (type name, literal text) to canonical numeric text,
// or an error marker that starts with "@".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelta {

// Time ticks per millisecond of each engine.
constexpr int kTicksPerMsSimple = 1;  // lumo and basra
constexpr int kTicksPerMsFull = 100;  // runa: ticks of 10 us

// text absent (std::nullopt) differs from an empty text.
std::string normalise_literal(std::string_view type, std::optional<std::string_view> text,
                              int ticks_per_ms = kTicksPerMsSimple);

inline bool is_error_marker(std::string_view normalised) { return !normalised.empty() && normalised.front() == '@'; }

// The longest numeric prefix of text as a number, 0 when there is none (atof).
double parse_number(const std::string& text);

}  // namespace zelta
