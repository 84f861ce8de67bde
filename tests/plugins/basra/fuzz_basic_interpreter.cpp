// SPDX-License-Identifier: Apache-2.0
// Script text in, a bounded run out: the fake environment answers every call
// at once, and a stop is requested after a fixed number of statements or
// once the script has printed enough. What it prints is counted, not kept: a
// loop of long prints (a line of 300-digit numbers takes a while to format)
// must neither fill the memory nor hold the fuzzer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_environment.h"
#include "plugins/basra/basic_interpreter.h"
#include "plugins/basra/script_file.h"

namespace {

constexpr long kStatements = 1000;
constexpr std::size_t kPrinted = 256 * 1024;

class CountingEnvironment : public zelta::basra::testing::FakeEnvironment {
 public:
  void write(std::string_view text) override { written += text.size(); }
  bool stop_requested() override { return written > kPrinted || FakeEnvironment::stop_requested(); }
  std::size_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CountingEnvironment env;
  env.stop_after = kStatements;
  env.items = {{"level", 1.5}, {"enable", -1}};
  env.typed = {"12", "", "abc"};
  const std::string text = zelta::basra::prepare_script_text(std::string(reinterpret_cast<const char*>(data), size));
  zelta::basra::run_script(text, "fuzz.scr", env);
  return 0;
}
