// Script text in, a bounded run out: the fake environment answers every call
// at once and requests a stop after a fixed number of statements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_environment.h"
#include "plugins/basra/basic_interpreter.h"
#include "plugins/basra/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelta::basra::testing::FakeEnvironment env;
  env.stop_after = 5000;
  env.items = {{"level", 1.5}, {"enable", -1}};
  env.typed = {"12", "", "abc"};
  const std::string text =
      zelta::basra::prepare_script_text(std::string(reinterpret_cast<const char*>(data), size));
  zelta::basra::run_script(text, "fuzz.scr", env);
  return 0;
}
