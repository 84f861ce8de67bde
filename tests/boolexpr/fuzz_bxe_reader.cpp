// SPDX-License-Identifier: Apache-2.0
// The algorithm reader on arbitrary bytes; what it reads must write, read back
// and write again as the same text, and translate into a scheme that loads or
// be refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/algorithm_writer.h"
#include "boolexpr/model/translation.h"
#include "core/y7_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::bxe;
  Algorithm algorithm;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!read_algorithm(text, algorithm).ok) return 0;
  const std::string written = algorithm_text(algorithm);
  Algorithm again;
  if (!read_algorithm(written, again).ok || algorithm_text(again) != written) std::abort();
  // A scheme the translation accepts must load as written.
  const Translation translation = translate(algorithm, "FUZZ");
  if (translation.ok) {
    const std::vector<std::uint8_t> bytes = zelta::scheme_bytes(translation.scheme);
    zelta::Scheme loaded;
    zelta::read_scheme_bytes(loaded, bytes.data(), bytes.size());
    if (loaded.status != zelta::kLoaded || loaded.names != translation.scheme.names) std::abort();
  }
  return 0;
}
