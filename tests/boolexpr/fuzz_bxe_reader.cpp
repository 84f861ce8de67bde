// The algorithm reader on arbitrary bytes; what it reads must write, read back
// and write again as the same text, and translate.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/algorithm_writer.h"
#include "boolexpr/model/translation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::bxe;
  Algorithm algorithm;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!read_algorithm(text, algorithm).ok) return 0;
  const std::string written = algorithm_text(algorithm);
  Algorithm again;
  if (!read_algorithm(written, again).ok || algorithm_text(again) != written) std::abort();
  translate(algorithm, "FUZZ");
  return 0;
}
