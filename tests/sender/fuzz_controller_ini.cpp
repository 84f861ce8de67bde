// SPDX-License-Identifier: Apache-2.0
// Any text as the controller's MOX.INI, through the update of its lines.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/scheme_builder.h"
#include "sender/protocol/controller_ini.h"

namespace {

// TextList takes a message callback; this one discards the messages so the fuzzer's output stays
// quiet.
void quiet(unsigned, const char*) {}

// rfind starting at position 0 can only match at the start, so this tests for a prefix.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta;
  // A temporary folder is made once per process, and the same file is overwritten by each input.
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-ini-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data())) + "/MOX.INI";
  }();
  // The scheme is built once. Whatever lines survive the removal, appending this scheme to them
  // must succeed.
  static const Scheme scheme = [] {
    SchemeBuilder motor("motor");
    const SourceRef sp = motor.input("SP", "LREAL", 1, 1);
    motor.temp("T1", "TIME", sp);
    motor.output("START", "BOOL", 10, 1, sp);
    return motor.scheme();
  }();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TextList lines(quiet);
  if (!lines.load(path)) return 0;
  const sender::ChannelCounts counts = sender::remove_old_algorithm(lines);
  int analogue = 0, discrete = 0;
  for (int i = 0; i < lines.count(); ++i) {
    const std::string& text = lines.get(i)->text;
    // Nothing marked for removal stays, and the counts are the sections left.
    if (starts_with(text, "!") || starts_with(text, "[a_user]")) std::abort();
    // Analogue and discrete sections are numbered separately, counting up from 0 in the order they
    // appear, so [achan0] followed by [achan2] aborts.
    if (starts_with(text, "[achan") && text != "[achan" + std::to_string(analogue++) + "]") std::abort();
    if (starts_with(text, "[dchan") && text != "[dchan" + std::to_string(discrete++) + "]") std::abort();
  }
  if (analogue != counts.analogue || discrete != counts.discrete) std::abort();
  std::string refused;
  if (!sender::append_algorithm(lines, scheme, "motor", refused)) std::abort();
  return 0;
}
