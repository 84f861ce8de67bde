// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the Y7 reader, the link table builder and the
// counting, both as file bytes and encoded in an inline load name; then the
// bytes themselves as the inline text, to reach the base64 decoder's refusals.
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

  // The same bytes in an inline load name: the whole load, link table and all.
  zelta::Scheme inline_scheme;
  zelta::construct(inline_scheme, "f=" + zelta::base64_encode(data, size));
  if (inline_scheme.status == zelta::kStatusBadInline && size > 0) __builtin_trap();

  // The bytes taken as the text itself: mostly refused by the decoder.
  const std::string text(reinterpret_cast<const char*>(data), size);
  zelta::Scheme text_scheme;
  zelta::construct(text_scheme, "f=" + text);
  return 0;
}
