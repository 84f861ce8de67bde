// Feeds arbitrary bytes to the Y7 reader, the link table builder and the
// counting, both as file bytes and as an inline base64 text.
#include <cstdint>
#include <string>

#include "core/link_table.h"
#include "core/scheme_dump.h"
#include "core/y7_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelta::Scheme scheme;
  zelta::read_scheme_bytes(scheme, data, size);
  if (scheme.ok()) {
    zelta::build_link_table(scheme);
    zelta::count_links(scheme);
    zelta::dump_scheme(scheme, true);
    zelta::scheme_bytes(scheme);
  }

  // The same bytes taken as the text of an inline load name.
  const std::string text(reinterpret_cast<const char*>(data), size);
  zelta::Scheme inline_scheme;
  zelta::construct(inline_scheme, "f=" + text);
  return 0;
}
