// SPDX-License-Identifier: Apache-2.0
// y7ctl --status against controllers on loopback: a soft controller with a
// program behind it, one without, one that never answers and ones that
// answer something else.
#include "sender/ctl/status_command.h"

#include <gtest/gtest.h>

#include "sender/protocol/control_message.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/fake_target.h"
#include "tests/sender/loopback.h"

namespace zelta::sender {
namespace {

// Loopback answers within microseconds; the deadline is generous for a
// loaded machine.
constexpr RetryPolicy kPatient{1000, 10};

// Exit code and both streams of one run. The code starts at -1 until the command sets it.
struct Printed {
  int code = -1;
  std::string out;
  std::string err;
};

// Rewinds, reads to end of file and closes. The temporary file is removed on close, so the stream
// cannot be used afterwards.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Both streams go to temporary files, so a test sees exactly what each one received.
Printed print_status(const std::string& address, RetryPolicy policy = kPatient) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Printed printed;
  printed.code = print_controller_status(address, out, err, policy);
  printed.out = contents(out);
  printed.err = contents(err);
  return printed;
}

// The "host:port" form of the command line, on loopback.
std::string on_port(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

TEST(StatusCommand, PrintsTheStatusOfTheProgramRunning) {
  testing_support::TempDir folder;
  testing_support::FakeTarget target;
  // FakeTarget supplies the program status that the soft controller reports.
  testing_support::ControllerOnLoopback controller(folder.path().string(), &target);
  const Printed printed = print_status(on_port(controller.port()));
  EXPECT_EQ(printed.code, 0) << printed.err;
  EXPECT_EQ(printed.err, "");
  // Every label is padded to 13 characters, as in "controller:" plus two spaces, so all values
  // start in column 14.
  EXPECT_EQ(printed.out, "controller:  " + on_port(controller.port()) +
                             "\n"
                             "program:     MOTOR.y7, version 3\n"
                             "state:       running\n"
                             "cycles:      123456789012\n"
                             "period:      10.000 ms\n"
                             "cycle time:  last 0.125 ms, max 2.500 ms, mean 0.130 ms\n"
                             "overruns:    7\n"
                             "load errors: 1\n"
                             "last error:  unknown block type PID2\n");
}

TEST(StatusCommand, AControllerWithoutAProgramSaysSo) {
  testing_support::TempDir folder;
  testing_support::ControllerOnLoopback controller(folder.path().string());
  const Printed printed = print_status(on_port(controller.port()));
  EXPECT_EQ(printed.code, 0) << printed.err;
  // Without a target, the program is "none", the state is "no program" and there is no last error.
  EXPECT_NE(printed.out.find("program:     none\nstate:       no program\n"), std::string::npos) << printed.out;
  EXPECT_NE(printed.out.find("last error:  none\n"), std::string::npos) << printed.out;
}

// Only status_text is exercised here, without a network. The name in code page 1251 must come out
// as UTF-8. The escape byte in the error is printed as the four characters "\x1B", while its UTF-8
// text is kept.
TEST(StatusCommand, TextIsShownInUtf8WithControlCharactersSpelledOut) {
  ControllerStatus status;
  status.state = ProgramState::stopped;
  status.program = "\xCC\xCE\xD2\xCE\xD0.y7";  // code page 1251, as MOX.INI names it
  status.version = 12;
  status.last_error = "схема line 3:\x1B[2Jcleared";  // UTF-8, as y7ctl logs it
  const std::string text = status_text(status);
  EXPECT_NE(text.find("program:     МОТОР.y7, version 12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("state:       stopped, outputs held at 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("last error:  схема line 3:\\x1B[2Jcleared\n"), std::string::npos) << text;
}

TEST(StatusCommand, NoAnswerIsExitOne) {
  platform::UdpSocket silent = testing_support::loopback_socket();
  // {50, 2} keeps the wait short. A missing answer gives exit 1, an empty stdout and a message
  // naming the address.
  const Printed printed = print_status(on_port(silent.local_endpoint().port), RetryPolicy{50, 2});
  EXPECT_EQ(printed.code, 1);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, "y7ctl: no answer from " + on_port(silent.local_endpoint().port) + "\n");
}

TEST(StatusCommand, AnAnswerThatIsNoStatusIsExitOne) {
  struct Case {
    Bytes answer;
    const char* said;
  };
  // The peer sends the same bytes to any request. Refused and malformed results, and three
  // arbitrary bytes, each give exit 1 with an explanation on stderr, matched by a fragment.
  for (const Case& c : {Case{result_answer(ControlResult::refused), "answered: refused"},
                        Case{result_answer(ControlResult::malformed), "answered: a request the controller"},
                        Case{Bytes{1, 2, 3}, "answered something other than a status"}}) {
    const testing_support::SameAnswer peer(c.answer);
    const Printed printed = print_status(on_port(peer.port()));
    EXPECT_EQ(printed.code, 1) << c.said;
    EXPECT_EQ(printed.out, "");
    EXPECT_NE(printed.err.find(c.said), std::string::npos) << printed.err;
  }
}

TEST(StatusCommand, AnAddressThatCannotBeUsedIsExitTwo) {
  // Empty input, an empty or zero port, a port above 65535, a non-numeric port, an empty host, and
  // a three-part host each give exit 2, kept apart from exit 1 for no answer.
  for (const char* address : {"", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:x", ":1973", "1.2.3"}) {
    const Printed printed = print_status(address);
    EXPECT_EQ(printed.code, 2) << address;
    EXPECT_EQ(printed.out, "") << address;
    EXPECT_NE(printed.err, "") << address;
  }
}

}  // namespace
}  // namespace zelta::sender
