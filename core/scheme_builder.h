// SPDX-License-Identifier: Apache-2.0
// Composes a scheme record by record, for programs that generate schemes
// (translators, examples, tests) rather than read them.
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"

namespace zelta {

// What drives a pin: an input, a constant, a temp or a block's output pin.
constexpr SourceRef unconnected() { return SourceRef{kLinkDirect, kSourceInput, 255}; }
constexpr SourceRef inverted(SourceRef ref) { return SourceRef{kLinkInverted, ref.kind, ref.index}; }
constexpr SourceRef block_output(int block, int pin = 0) {
  return SourceRef{kLinkDirect, static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(pin)};
}

class SchemeBuilder {
 public:
  // name becomes name 0: the block type name other schemes use.
  explicit SchemeBuilder(const std::string& name);

  SourceRef input(const std::string& name, const std::string& type, int x, int y);
  SourceRef constant(const std::string& type, const std::string& text, int x, int y);
  SourceRef temp(const std::string& name, const std::string& type, SourceRef driver);
  // Returns the block's index; block_output(index, pin) reads it.
  int block(const std::string& type, const std::string& instance, int x, int y, const std::vector<SourceRef>& pins);
  void output(const std::string& name, const std::string& type, int x, int y, SourceRef driver);

  // Connects pin `pin` of an existing block (for feedback, which needs the
  // block before its driver exists).
  void connect(int block, int pin, SourceRef driver);
  // Drives an existing temp variable (one read before its driver is built).
  void drive(SourceRef temp, SourceRef driver);

  const Scheme& scheme() const { return scheme_; }
  // Writes the scheme as a Y7 file; 0 on success. ERROR (when given) gets
  // the system's reason for a failure.
  int save(const std::string& path, std::string* error = nullptr);

 private:
  std::uint16_t name_index(const std::string& text);

  Scheme scheme_;
};

}  // namespace zelta
