// SPDX-License-Identifier: Apache-2.0
// Whether the controller runs the file the editor has open.
#include "plugins/online/program_check.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace zelta::online {
namespace {

// Each case pairs the program name the controller holds with the editor's path. The results show
// that only the last path component counts: a directory named motor.y7 does not match. The
// extension is ignored on both sides, so /work/motor and motor.vis both match motor.y7. ASCII
// letters compare without case.
TEST(NamesFile, ComparesTheNameBeforeTheExtensionIgnoringAsciiCase) {
  // A name held in CP1251 bytes must still match the UTF-8 path. utf8_to_cp1251 is dereferenced at
  // once, so this literal has to convert.
  const std::string cyrillic_1251 = *utf8_to_cp1251("Насос.y7");
  struct Case {
    std::string program;
    std::string path;
    bool same;
  } cases[] = {
      {"motor.y7", "/work/plc/motor.y7", true},
      {"MOTOR.y7", "/work/plc/motor.y7", true},
      {"motor.y7", "Motor.Y7", true},
      {"motor.y7", "/work/motor", true},
      {"motor.y7", "/work/motor.vis", true},
      {"pump.y7", "/work/motor.y7", false},
      {"motor.y7", "/work/motorx.y7", false},
      {"motor.y7", "/work/moto.y7", false},
      {"motor.y7", "/motor.y7/other.y7", false},
      {cyrillic_1251, "/work/Насос.y7", true},
      {"Насос.y7", "/work/Насос.y7", true},  // left in UTF-8 in MOX.INI
      {cyrillic_1251, "/work/Насосы.y7", false},
      {cyrillic_1251, "/work/НАСОС.y7", false},  // only ASCII letters fold
  };
  for (const Case& c : cases) EXPECT_EQ(names_file(c.program, c.path), c.same) << c.program << " " << c.path;
}

// Builds a running status with the given name and file digest, leaving other fields at their
// defaults. The cases below change only the state.
sender::ControllerStatus running(const std::string& program, std::uint64_t digest) {
  sender::ControllerStatus status;
  status.state = sender::ProgramState::running;
  status.program = program;
  status.file_digest = digest;
  return status;
}

TEST(ProgramRefusal, NamesTheControllerItsProgramAndTheFile) {
  const std::string file = "/work/pump.y7";
  sender::ControllerStatus stopped = running("PUMP.y7", 42);
  stopped.state = sender::ProgramState::stopped;
  sender::ControllerStatus none = running("", 0);
  none.state = sender::ProgramState::no_program;
  struct Case {
    sender::ControllerStatus status;
    std::optional<std::string> refusal;
  } cases[] = {
      {running("PUMP.y7", 42), std::nullopt},
      {stopped, std::nullopt},
      {running("PUMP.y7", 43),
       "the controller 10.0.0.5:1974 runs PUMP.y7 (another version than /work/pump.y7): send this scheme with y7send "
       "first"},
      {running("motor.y7", 42),
       "the controller 10.0.0.5:1974 runs motor.y7, not /work/pump.y7: send this scheme with y7send first"},
      {none, "the controller 10.0.0.5:1974 runs no program: send this scheme with y7send first"},
      {running(*utf8_to_cp1251("Насос.y7"), 42),
       "the controller 10.0.0.5:1974 runs Насос.y7, not /work/pump.y7: send this scheme with y7send first"},
  };
  for (const Case& c : cases) {
    // 42 is the editor file's digest. The same name with 42 is accepted, 43 gives the
    // another-version refusal and a different name gives the not-this-file refusal. A CP1251 name
    // appears in UTF-8 in the message.
    EXPECT_EQ(program_refusal(c.status, "10.0.0.5:1974", file, 42), c.refusal) << c.status.program;
  }
}

}  // namespace
}  // namespace zelta::online
