// SPDX-License-Identifier: Apache-2.0
// The scheme's channel file reader on arbitrary bytes: it must reject or
// read them without a fault, and what it reads must encode back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scope/model/osc_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zelta::scope::Configuration configuration;
  if (!zelta::scope::decode_configuration(bytes, configuration)) return 0;
  const std::string again = zelta::scope::encode_configuration(configuration);
  zelta::scope::Configuration reread;
  if (!zelta::scope::decode_configuration(again, reread) || zelta::scope::encode_configuration(reread) != again) {
    std::abort();
  }
  return 0;
}
