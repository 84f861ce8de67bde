// SPDX-License-Identifier: Apache-2.0
// sg2conv's reading and conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scope/model/sg2_format.h"
#include "scope/sg2conv/sg2_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zelta::scope::sg2::File file;
  zelta::scope::sg2::ReadError error;
  zelta::scope::sg2::read_file(bytes, file, error);
  // What was read, whole or not, is converted as sg2conv does.
  (void)zelta::scope::to_csv(file);
  (void)zelta::scope::to_vcd(file);
  return 0;
}
