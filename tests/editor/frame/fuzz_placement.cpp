// SPDX-License-Identifier: Apache-2.0
// The profile's window placement text, whatever the profile holds.
#include <cstddef>
#include <cstdint>

#include "editor/frame/placement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QRect rect = zelta::editor::parse_placement(text);
  // Whatever was read is a usable window rectangle.
  if (rect.width() <= 0 || rect.height() <= 0) __builtin_trap();
  return 0;
}
