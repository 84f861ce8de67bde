// SPDX-License-Identifier: Apache-2.0
// y7send --to and y7ctl run as a user runs them, on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scheme_builder.h"
#include "sender/protocol/connection.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/background_program.h"
#include "tests/sender/loopback.h"

namespace zelta {
namespace {

using testing_support::BackgroundProgram;
using testing_support::bin_dir;
using testing_support::read_bytes;
using testing_support::run_program;
using testing_support::TempDir;

// A controller MOX.INI with an [achan3] section; after a successful update the test expects its
// id=30001 line to be gone.
const std::string kIni = "[main]\nanum=0\ndnum=0\n[achan3]\nid=30001\n";

// Reads a whole file byte for byte; a file that cannot be opened yields an empty string.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Replaces each {FILE}, {INI} and {NEW} mark with a size: for a 300-byte file, "stored motor.y7,
// {FILE} bytes" becomes "stored motor.y7, 300 bytes". {NEW} is read from ctl/MOX.INI at call time,
// so this must run after y7send has finished.
std::string with_sizes(std::string text, const std::string& file) {
  const std::pair<std::string, std::string> sizes[] = {{"{FILE}", std::to_string(std::filesystem::file_size(file))},
                                                       {"{INI}", std::to_string(kIni.size())},
                                                       {"{NEW}", std::to_string(read_text("ctl/MOX.INI").size())}};
  for (const auto& [mark, size] : sizes) {
    // Each search starts again from the front, so a mark that appears more than once is replaced
    // every time; the digits put in never form a mark, so the loop ends.
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), size);
  }
  return text;
}

struct SendCase {
  const char* what;
  const char* file;         // the file sent, as typed
  bool controller_has_ini;  // a MOX.INI in y7ctl's folder
  int exit_code;
  std::string out;  // {FILE}, {INI}, {NEW}: the sizes of the file, the old and the new MOX.INI
  // The lines y7ctl prints after its banner, in order, with the same size marks as out.
  std::vector<std::string> controller_lines;
  bool ini_updated;  // the controller's MOX.INI now names the algorithm
};

class SendForScripts : public ::testing::TestWithParam<SendCase> {
 protected:
  // folder is constructed before this body runs, so ctl, the two schemes and notes.txt are created
  // in it. motor.y7 has an LREAL input and a BOOL output, pump.y7 a REAL input, and notes.txt
  // holds 12 bytes that are not a scheme.
  SendForScripts() {
    std::filesystem::create_directory("ctl");
    SchemeBuilder motor("motor");
    const SourceRef sp = motor.input("SP", "LREAL", 1, 1);
    motor.output("START", "BOOL", 10, 1, sp);
    EXPECT_EQ(motor.save("motor.y7"), 0);
    SchemeBuilder pump("pump");
    pump.output("RUN", "BOOL", 10, 1, pump.input("LEVEL", "REAL", 1, 1));
    EXPECT_EQ(pump.save("pump.y7"), 0);
    write_text("notes.txt", "not a scheme");
  }

  TempDir folder;
};

TEST_P(SendForScripts, LogsEachStepAndExitsWithItsResult) {
  const SendCase& c = GetParam();
  if (c.controller_has_ini) write_text("ctl/MOX.INI", kIni);
  BackgroundProgram controller({bin_dir() + "/y7ctl", "--port", "0", "ctl"});
  const std::string banner = controller.read_line();
  const std::size_t colon = banner.rfind(':');
  ASSERT_NE(colon, std::string::npos) << banner;
  // std::stoi stops at the first non-digit, so whatever follows the port in the banner is ignored.
  const std::string port = std::to_string(std::stoi(banner.substr(colon + 1)));

  // Stderr is discarded, so run.out holds stdout only, the Russian progress lines.
  const auto run = run_program(bin_dir() + "/y7send --to 127.0.0.1 --port " + port + " " + c.file + " 2>/dev/null");
  EXPECT_EQ(run.exit_code, c.exit_code);
  EXPECT_EQ(run.out, with_sizes(c.out, c.file));
  // The controller is stopped first, so every line it logged can be read until read_line returns
  // an empty line.
  controller.stop();
  std::vector<std::string> lines;
  for (std::string line; !(line = controller.read_line()).empty();) lines.push_back(line);
  std::vector<std::string> expected_lines;
  for (const std::string& line : c.controller_lines) expected_lines.push_back(with_sizes(line, c.file));
  EXPECT_EQ(lines, expected_lines);

  // The file arrives in ctl under its base name, with its bytes unchanged.
  EXPECT_EQ(read_bytes("ctl/" + std::filesystem::path(c.file).filename().string()), read_bytes(c.file));
  if (c.ini_updated) {
    // When the update succeeds, the MOX.INI that y7send leaves in the working directory is the
    // same text it sent to the controller.
    EXPECT_EQ(read_text("ctl/MOX.INI"), read_text("MOX.INI"));
    EXPECT_NE(read_text("ctl/MOX.INI").find("\n on=motor.y7\n kdo_START=\n kai_SP=\n"), std::string::npos);
    EXPECT_EQ(read_text("ctl/MOX.INI").find("id=30001"), std::string::npos);
  } else if (c.controller_has_ini) {
    // A run that fails or stops early leaves the controller's MOX.INI exactly as it was.
    EXPECT_EQ(read_text("ctl/MOX.INI"), kIni);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SendForScripts,
    ::testing::Values(
        SendCase{"a scheme: sent, MOX.INI fetched, updated and sent back",
                 "motor.y7",
                 true,
                 0,
                 "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано {FILE} байт\n"
                 "Получение файла инициализации MOX.INI\nУспешно получено {INI} байт\nАнализ инициализации\n"
                 "Информация успешно добавлена\nПередача файла инициализации MOX.INI\nУспешно передано {NEW} байт\n"
                 "ЗАПУСТИТЕ Konfa ДЛЯ НАСТРОЙКИ !!!\n",
                 {"stored motor.y7, {FILE} bytes", "sent MOX.INI, {INI} bytes", "stored MOX.INI, {NEW} bytes"},
                 true},
        SendCase{"a type the controller cannot hold: MOX.INI stays",
                 "pump.y7",
                 true,
                 1,
                 "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано {FILE} байт\n"
                 "Получение файла инициализации MOX.INI\nУспешно получено {INI} байт\nАнализ инициализации\n"
                 "ОШИБКА типов REAL\n",
                 {"stored pump.y7, {FILE} bytes", "sent MOX.INI, {INI} bytes"},
                 false},
        SendCase{"a file that is not a scheme: sent, nothing more",
                 "notes.txt",
                 true,
                 0,
                 "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано 12 байт\n",
                 {"stored notes.txt, 12 bytes"},
                 false},
        SendCase{"a controller without MOX.INI",
                 "motor.y7",
                 false,
                 1,
                 "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано {FILE} байт\n"
                 "Получение файла инициализации MOX.INI\nОШИБКА получения (код возврата -2)\n",
                 {"stored motor.y7, {FILE} bytes", "refused: no file \"MOX.INI\" to read"},
                 false}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return "case" + std::to_string(info.index); });

// 999 is not a valid address octet, so resolving fails; the error shows both as an English line
// and as the Russian connection error, both captured through 2>&1.
TEST(SendForScriptsErrors, AnAddressThatDoesNotResolve) {
  TempDir folder;
  write_text("motor.y7", "x");
  const auto run = run_program(bin_dir() + "/y7send --to 999.1.1.1 motor.y7 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "ERROR: resolving failed: 999.1.1.1\nОШИБКА соединения (resolving failed: 999.1.1.1)\n");
}

class SendForScriptsBadPort : public ::testing::TestWithParam<const char*> {};

// Port 0, 65536, an empty port and a service name are each refused with exit code 1 and the same
// pair of lines, before any connection is tried.
TEST_P(SendForScriptsBadPort, IsRefusedBeforeAnythingIsSent) {
  TempDir folder;
  write_text("motor.y7", "x");
  const std::string address = GetParam();
  const auto run = run_program(bin_dir() + "/y7send --to " + address + " motor.y7 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "ERROR: bad port in " + address + "\nОШИБКА соединения (bad port in " + address + ")\n");
}

INSTANTIATE_TEST_SUITE_P(Typed, SendForScriptsBadPort,
                         ::testing::Values("127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:", "localhost:http"));

// y7ctl on a free port, and y7send run against it (or a relay in front of it).
class SendToY7ctl : public ::testing::Test {
 protected:
  SendToY7ctl() {
    write_text("notes.txt", "not a scheme");
    const std::string banner = controller.read_line();
    const std::size_t colon = banner.rfind(':');
    EXPECT_NE(colon, std::string::npos) << banner;
    // port stays 0 when the banner has no ':'; the EXPECT above has already failed the test.
    if (colon != std::string::npos) port = static_cast<std::uint16_t>(std::stoi(banner.substr(colon + 1)));
  }

  // Members are built in declaration order: folder first, then ctl inside it, and only then y7ctl,
  // started on ctl; reordering them would start y7ctl without its folder.
  TempDir folder;
  bool has_folder = std::filesystem::create_directory("ctl");
  BackgroundProgram controller{{bin_dir() + "/y7ctl", "--port", "0", "ctl"}};
  std::uint16_t port = 0;
};

TEST_F(SendToY7ctl, ThePortMayFollowTheAddress) {
  const auto run = run_program(bin_dir() + "/y7send --to 127.0.0.1:" + std::to_string(port) + " notes.txt 2>&1");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано 12 байт\n");
  EXPECT_EQ(read_text("ctl/notes.txt"), "not a scheme");
}

TEST_F(SendToY7ctl, OptionsMayHaveTheirValuesJoinedAndFollowTheFile) {
  // --port=N and --to=ADDR carry their values in the same word, and the file may come before --to.
  const auto run = run_program(bin_dir() + "/y7send --port=" + std::to_string(port) + " notes.txt --to=127.0.0.1 2>&1");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Соединение 127.0.0.1\nПередача алгоритма\nУспешно передано 12 байт\n");
}

TEST_F(SendToY7ctl, EachRepetitionIsLoggedAsItStarts) {
  // The first request is lost; its repetition after 2 s gets through.
  testing_support::LossyRelay relay(port, {.drop_first = 1});
  const auto run =
      run_program(bin_dir() + "/y7send --to 127.0.0.1 --port " + std::to_string(relay.port()) + " notes.txt 2>&1");
  EXPECT_EQ(run.exit_code, 0);
  // The repeat count shown is the default RetryPolicy's max_repeats, so the line follows any
  // change to that default.
  EXPECT_EQ(run.out, "Соединение 127.0.0.1\nПередача алгоритма\nнет ответа, повтор 1 из " +
                         std::to_string(sender::RetryPolicy{}.max_repeats) + "\nУспешно передано 12 байт\n");
}

// A command line for one program and the exit code it must give: 2 for a command line the program
// rejects, 1 for a failure at run time, 0 for --version.
struct UsageCase {
  const char* program;
  const char* arguments;
  int exit_code;
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, BadCommandLinesSayHow) {
  TempDir folder;
  const auto run = run_program(bin_dir() + "/" + GetParam().program + " " + GetParam().arguments + " 2>&1");
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
  // Whatever the outcome, the output must name the program so the user can see who complained.
  EXPECT_NE(run.out.find(GetParam().program), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, Usage,
                         ::testing::Values(UsageCase{"y7send", "--to 127.0.0.1", 2}, UsageCase{"y7send", "--to", 2},
                                           UsageCase{"y7send", "--to 127.0.0.1 --port 0 a.y7", 2},
                                           UsageCase{"y7send", "--to 127.0.0.1 a.y7 b.y7", 2},
                                           UsageCase{"y7send", "--to 127.0.0.1 --bogus a.y7", 2},
                                           UsageCase{"y7send", "--port=1 a.y7", 2}, UsageCase{"y7send", "--version", 0},
                                           UsageCase{"y7ctl", "", 2}, UsageCase{"y7ctl", "--port 70000 .", 2},
                                           UsageCase{"y7ctl", "--bind nowhere .", 1},
                                           UsageCase{"y7ctl", "no-such-folder", 1},
                                           UsageCase{"y7ctl", "--version", 0}));

}  // namespace
}  // namespace zelta
