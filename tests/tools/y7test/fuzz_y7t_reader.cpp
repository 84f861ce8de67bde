// SPDX-License-Identifier: Apache-2.0
// Any bytes as a test file: read without a crash, and a file read without
// errors holds a scheme and cases that each expect something within the
// steps they name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/y7test/test_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::y7test;
  TestFile file;
  const std::vector<ReadError> errors =
      read_test_file(std::string_view(reinterpret_cast<const char*>(data), size), file);
  for (const ReadError& e : errors) {
    if (e.line < 1 || e.message.empty()) std::abort();
  }
  if (!errors.empty()) return 0;
  if (file.scheme.empty() || file.cases.empty() || !(file.period_ms > 0)) std::abort();
  for (const Case& c : file.cases) {
    if (c.expectations.empty() || c.last_step > kMaxStep) std::abort();
    for (const Setting& s : c.settings) {
      if (s.step > c.last_step) std::abort();
    }
    for (const Expectation& e : c.expectations) {
      if (e.step > c.last_step || e.last_step > c.last_step || e.last_step < e.step) std::abort();
    }
  }
  return 0;
}
