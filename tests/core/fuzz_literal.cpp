// SPDX-License-Identifier: Apache-2.0
// Arbitrary literal texts under every type the normaliser knows (and one it
// does not), at both tick rates.
#include <cstdint>
#include <string_view>

#include "core/literal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* kTypes[] = {"BOOL", "INT", "LREAL", "TIME", "STRING", "DATE", "TOD", "DT", "FOO"};
  if (size == 0) return 0;
  const char* type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  zelta::normalise_literal(type, text, zelta::kTicksPerMsSimple);
  zelta::normalise_literal(type, text, zelta::kTicksPerMsFull);
  zelta::normalise_literal(type, std::nullopt);
  return 0;
}
