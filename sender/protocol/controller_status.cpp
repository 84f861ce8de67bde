// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/controller_status.h"

namespace zelta::sender {

std::uint64_t scheme_digest(std::string_view bytes) {
  // Starts from the 64-bit FNV offset basis. Each byte is xored in before the multiply by the FNV
  // prime, so empty input returns the basis itself.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace zelta::sender
