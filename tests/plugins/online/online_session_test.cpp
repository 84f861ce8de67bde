// SPDX-License-Identifier: Apache-2.0
// The online session against a soft controller on loopback whose program is
// a made-up list of items (FakeTarget): what it shows, what it forces, what it
// refuses and how it fails when the controller is silent or talks nonsense.
#include "plugins/online/online_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "core/code_page.h"
#include "core/scheme_builder.h"
#include "plugins/shp/result_message.h"
#include "plugins/shp/shp.h"
#include "sender/protocol/control_message.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/fake_target.h"
#include "tests/sender/loopback.h"

namespace zelta::online {
namespace {

using sender::ItemTable;
using sender::ItemValue;
using testing_support::ControllerOnLoopback;
using testing_support::FakeTarget;

// Reads the whole file as bytes. An unreadable path gives an empty string. The fixture digests
// these bytes so that the fake reports the digest of the very file saved.
std::string file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A scheme "motor" with an input of each type, an output named as an input,
// and a temp; the controller's program is that scheme with these values.
class OnlineSessionTest : public ::testing::Test {
 protected:
  // Builds and saves motor.y7, then makes the fake controller run it. The fake's item list follows
  // the scheme's order: inputs, then outputs, then temps. The program name MOTOR.y7 differs from
  // motor.y7 only in case, and the first test shows that load accepts it. A period of 200000 µs
  // becomes step_seconds() of 0.2. The Cyrillic input is stored in CP866, as the scheme stores its
  // names.
  OnlineSessionTest() {
    SchemeBuilder s("motor");
    const SourceRef start = s.input("START", "BOOL", 0, 0);
    s.input("SPEED", "INT", 0, 2);
    s.input("LEVEL", "LREAL", 0, 4);
    s.input("DELAY", "TIME", 0, 6);
    s.input(*utf8_to_cp866("Пуск"), "BOOL", 0, 8);
    s.output("MOTOR", "BOOL", 10, 0, start);
    s.output("SPEED", "LREAL", 10, 2, s.constant("LREAL", "1.5", 5, 2));
    s.temp("T1", "TIME", s.constant("TIME", "T#2s", 5, 4));
    EXPECT_EQ(s.save("motor.y7"), 0);
    target.current.program = "MOTOR.y7";
    target.current.period_us = 200000;
    target.current.file_digest = sender::scheme_digest(file_bytes("motor.y7"));
    target.items = {{ItemTable::input, "START", "BOOL", "FALSE"},
                    {ItemTable::input, "SPEED", "INT", "7"},
                    {ItemTable::input, "LEVEL", "LREAL", "0.25"},
                    {ItemTable::input, "DELAY", "TIME", "T#0.050s"},
                    {ItemTable::input, *utf8_to_cp866("Пуск"), "BOOL", "TRUE"},
                    {ItemTable::output, "MOTOR", "BOOL", "TRUE"},
                    {ItemTable::output, "SPEED", "LREAL", "1.5"},
                    {ItemTable::temp, "T1", "TIME", "T#2.000s"}};
  }

  // The port is the one the loopback controller actually bound.
  std::string address() const { return "127.0.0.1:" + std::to_string(controller.port()); }

  // Same scheme as the plugin test's text(): the buffer is preset, and a failing code comes back
  // in brackets.
  static std::string text(const OnlineSession& session, ItemTable table, int index) {
    char buffer[shp::kValueBufferSize] = "untouched";
    const int result = session.write_text(table, index, buffer);
    return result == shp::kOk ? buffer : "[" + std::to_string(result) + "]";
  }

  // The fields are built in declaration order. The directory exists before the controller is given
  // its path, and target, whose address the controller keeps, outlives it.
  testing_support::TempDir dir;
  FakeTarget target;
  ControllerOnLoopback controller{dir.path().string(), &target};
};

// Index 5 of the inputs, 2 of the outputs, and 1 or -1 of the temps fall outside the scheme's five
// inputs, two outputs and one temp, so each gives "[2]".
TEST_F(OnlineSessionTest, ShowsTheControllersValuesInLumosTexts) {
  OnlineSession session(address().c_str());
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  EXPECT_EQ(session.message(), "");
  EXPECT_EQ(session.file(), "motor.y7");
  EXPECT_DOUBLE_EQ(session.step_seconds(), 0.2);
  const std::pair<std::string, std::string> shown[] = {
      {text(session, ItemTable::input, 0), "FALSE"},   {text(session, ItemTable::input, 1), "7"},
      {text(session, ItemTable::input, 2), "0.2500s"}, {text(session, ItemTable::input, 3), "T#0.050s"},
      {text(session, ItemTable::input, 4), "TRUE"},    {text(session, ItemTable::input, 5), "[2]"},
      {text(session, ItemTable::output, 0), "TRUE"},   {text(session, ItemTable::output, 1), "1.5000s"},
      {text(session, ItemTable::output, 2), "[2]"},    {text(session, ItemTable::temp, 0), "T#2.000s"},
      {text(session, ItemTable::temp, 1), "[2]"},      {text(session, ItemTable::temp, -1), "[2]"},
  };
  for (const auto& [got, expected] : shown) EXPECT_EQ(got, expected);
  // The plotted numbers: the input of a name before the output, BOOL true -1,
  // TIME in ms, a Cyrillic name as the scheme stores it or as the editor has it.
  EXPECT_EQ(session.value("SPEED"), 7.0);
  // SPEED is both an input (7) and an output (1.5). value() returns the input's 7, as the comment
  // above the checks says.
  EXPECT_EQ(session.value("MOTOR"), -1.0);
  EXPECT_EQ(session.value("T1"), 2000.0);
  EXPECT_EQ(session.value("LEVEL"), 0.25);
  EXPECT_EQ(session.value(*utf8_to_cp866("Пуск")), -1.0);
  EXPECT_EQ(session.value(*utf8_to_cp1251("Пуск")), -1.0);
  // A name the scheme lacks plots as 0.0, not as an error code.
  EXPECT_EQ(session.value("NOTHING"), 0.0);
}

// After load, one more step adds exactly one request to asked. An empty name list in that request
// means all items at once. Items 5 and 7 are the MOTOR output and the T1 temp, and T#0.125s plots
// as 125 ms.
TEST_F(OnlineSessionTest, EachStepFetchesTheValuesAgain) {
  OnlineSession session(address().c_str());
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  const std::size_t asked = target.asked.size();
  target.items[5].text = "FALSE";
  target.items[7].text = "T#0.125s";
  ASSERT_EQ(session.step(), shp::kOk) << session.message();
  EXPECT_EQ(target.asked.size(), asked + 1);
  EXPECT_EQ(target.asked.back(), std::vector<std::string>{}) << "every item in one request";
  EXPECT_EQ(text(session, ItemTable::output, 0), "FALSE");
  EXPECT_EQ(text(session, ItemTable::temp, 0), "T#0.125s");
  EXPECT_EQ(session.value("T1"), 125.0);
}

// Before any load the call gives "[1]", which the pin test checks first.
std::string pin_text(OnlineSession& session, int block, int pin) {
  char buffer[shp::kValueBufferSize] = "untouched";
  const int result = session.write_pin_text(block, pin, buffer, sizeof buffer);
  return result == shp::kOk ? buffer : "[" + std::to_string(result) + "]";
}

// Pins are not fetched by load: pin_asks is still 0. The first read fetches every block's pins in
// one ask, and the nine reads make only one ask. The changes to the fake stay unseen until step()
// fetches again. Pin 2:0 then switches type to LREAL, and its text follows the new type. An empty
// pin text passes through as "".
TEST_F(OnlineSessionTest, PinsAreFetchedOncePerStepInLumosTexts) {
  OnlineSession session(address().c_str());
  EXPECT_EQ(pin_text(session, 0, 0), "[1]");
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  EXPECT_EQ(target.pin_asks, 0) << "asked only when shown";
  const std::pair<std::string, std::string> shown[] = {
      {pin_text(session, 0, 0), "3"},   {pin_text(session, 0, 1), "FALSE"},    {pin_text(session, 0, 2), "[2]"},
      {pin_text(session, 1, 0), "[2]"}, {pin_text(session, 2, 0), "T#0.500s"}, {pin_text(session, 2, 1), ""},
      {pin_text(session, 3, 0), "[2]"}, {pin_text(session, -1, 0), "[2]"},     {pin_text(session, 0, -1), "[2]"},
  };
  for (const auto& [got, expected] : shown) EXPECT_EQ(got, expected);
  EXPECT_EQ(target.pin_asks, 1);
  target.pins[0][0].text = "4";
  target.pins[2][0] = {"LREAL", "0.5"};
  EXPECT_EQ(pin_text(session, 0, 0), "3") << "kept until the next step";
  ASSERT_EQ(session.step(), shp::kOk) << session.message();
  EXPECT_EQ(pin_text(session, 0, 0), "4");
  EXPECT_EQ(pin_text(session, 2, 0), "0.5000s");
  EXPECT_EQ(target.pin_asks, 2);
}

// Item 6 (0-based) becomes RPM, so the step fails. The message counts from 1, so it names item 7
// and sets it beside the scheme's own item. The shown values stay as they were. A shorter item
// list and a controller with no program both fail the step the same way.
TEST_F(OnlineSessionTest, AStepAfterTheProgramChangedFailsAndKeepsTheValues) {
  OnlineSession session(address().c_str());
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  target.items[6] = {ItemTable::output, "RPM", "LREAL", "3"};
  EXPECT_EQ(session.step(), shp::kNotLoaded);
  EXPECT_EQ(session.message(), "the controller " + address() +
                                   " runs another program than motor.y7: its item 7 is output RPM (LREAL), the "
                                   "scheme's is output SPEED (LREAL)");
  EXPECT_EQ(text(session, ItemTable::output, 1), "1.5000s");
  target.items.pop_back();
  EXPECT_EQ(session.step(), shp::kNotLoaded);
  target.current.state = sender::ProgramState::no_program;
  EXPECT_EQ(session.step(), shp::kNotLoaded);
}

// A new version that keeps every item's name and type is noticed by the
// status a step asks now and then (here: at every step).
TEST_F(OnlineSessionTest, AStepNoticesANewVersionThatKeepsTheItems) {
  // A status period of 0 ms asks the status at every step, so flipping one digest bit is noticed
  // at once. For seldom, the digest is first flipped back to match the file so that load succeeds,
  // then flipped again. With a period of an hour, the next step does not ask, so it still
  // succeeds.
  OnlineSession session(address().c_str(), std::chrono::milliseconds(0));
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  ASSERT_EQ(session.step(), shp::kOk) << session.message();
  target.current.file_digest ^= 1;
  EXPECT_EQ(session.step(), shp::kNotLoaded);
  EXPECT_NE(session.message().find("another version"), std::string::npos) << session.message();

  OnlineSession seldom(address().c_str(), std::chrono::hours(1));
  target.current.file_digest ^= 1;
  ASSERT_EQ(seldom.load("motor.y7"), shp::kOk) << seldom.message();
  target.current.file_digest ^= 1;
  EXPECT_EQ(seldom.step(), shp::kOk) << "the status is not asked before its time";
}

// A forced value is recorded by the fake and shown at once, in the controller's form: T#2s reads
// back as T#2.000s.
TEST_F(OnlineSessionTest, ForcesInputsAndGivesTheRefusalOfTheInputsType) {
  OnlineSession session(address().c_str());
  ASSERT_EQ(session.load("motor.y7"), shp::kOk) << session.message();
  ASSERT_EQ(session.set_input(0, "TRUE"), shp::kOk) << session.message();
  EXPECT_EQ(target.forced.back(), (std::pair<std::string, std::string>{"START", "TRUE"}));
  EXPECT_EQ(text(session, ItemTable::input, 0), "TRUE") << "shown before the next step";
  ASSERT_EQ(session.set_input(3, "T#2s"), shp::kOk) << session.message();
  EXPECT_EQ(text(session, ItemTable::input, 3), "T#2.000s");

  // The fake takes "bad" for no value of any type.
  const std::pair<int, int> refusals[] = {
      {0, shp::kBadBool}, {1, shp::kBadInt}, {2, shp::kLoadFailed}, {3, shp::kBadTime}, {4, shp::kBadBool}};
  // The refusal code depends on the input's type. The LREAL input's refusal comes back as
  // kLoadFailed.
  for (const auto& [input, code] : refusals) {
    EXPECT_EQ(session.set_input(input, "bad"), code) << input;
    EXPECT_NE(session.message().find("takes no value from \"bad\" for input "), std::string::npos) << input;
  }
  // Index 5 is past the five inputs, so it lies among the outputs and is refused like -1.
  EXPECT_EQ(session.set_input(5, "TRUE"), shp::kBadIndex) << "an output";
  EXPECT_EQ(session.set_input(-1, "TRUE"), shp::kBadIndex);

  // Erasing item 1 removes SPEED from the controller, so forcing it names the missing input. With
  // no program running, set_input reports not loaded and passes the controller's answer on.
  target.items.erase(target.items.begin() + 1);
  EXPECT_EQ(session.set_input(1, "3"), shp::kBadIndex);
  EXPECT_EQ(session.message(),
            "the controller " + address() + " has no input SPEED: it runs another program than motor.y7");
  target.current.state = sender::ProgramState::no_program;
  EXPECT_EQ(session.set_input(0, "TRUE"), shp::kNotLoaded);
  EXPECT_EQ(session.message(), "the controller " + address() + " answered: no program");
}

// 200 inputs and 200 outputs with 100-character name padding make the values answer overflow. The
// assertion below checks that it is truncated. The fake's value for each item is its position, so
// input i reads i and output i reads 200+i.
TEST_F(OnlineSessionTest, ItemsBeyondOneAnswerAreAskedForByName) {
  SchemeBuilder s("big");
  target.items.clear();
  for (int i = 0; i < 200; ++i) {
    const std::string name = "input_" + std::to_string(i) + std::string(100, 'x');
    const SourceRef in = s.input(name, "INT", 0, i);
    s.output("output_" + std::to_string(i) + std::string(100, 'y'), "INT", 10, i, in);
  }
  ASSERT_EQ(s.save("big.y7"), 0);
  for (const InputRec& r : s.scheme().inputs) {
    target.items.push_back({ItemTable::input, s.scheme().name(r.name), "INT", std::to_string(target.items.size())});
  }
  for (const OutputRec& r : s.scheme().outputs) {
    target.items.push_back({ItemTable::output, s.scheme().name(r.name), "INT", std::to_string(target.items.size())});
  }
  target.current.program = "big.y7";
  target.current.file_digest = sender::scheme_digest(file_bytes("big.y7"));
  ASSERT_EQ(sender::parse_values_answer(sender::values_answer(target.items))->result, sender::ControlResult::truncated)
      << "the items must not fit in one answer";

  OnlineSession session(address().c_str());
  ASSERT_EQ(session.load("big.y7"), shp::kOk) << session.message();
  EXPECT_EQ(text(session, ItemTable::input, 199), "199");
  EXPECT_EQ(text(session, ItemTable::output, 0), "200");
  EXPECT_EQ(text(session, ItemTable::output, 199), "399");
  // The first request asks for all items with an empty list. Later requests name the items still
  // missing, and the last one ends with the last item's name.
  ASSERT_GE(target.asked.size(), 2u);
  EXPECT_TRUE(target.asked[0].empty());
  EXPECT_FALSE(target.asked[1].empty());
  EXPECT_EQ(target.asked.back().back(), target.items.back().name);
}

TEST_F(OnlineSessionTest, RefusesAFileTheControllerDoesNotRun) {
  struct Case {
    const char* what;
    std::function<void(sender::ControllerStatus&)> change;
    std::string message;
  } cases[] = {
      {"another version", [](auto& s) { s.file_digest ^= 1; },
       "runs MOTOR.y7 (another version than motor.y7): send this scheme with y7send first"},
      {"another program", [](auto& s) { s.program = "PUMP.y7"; },
       "runs PUMP.y7, not motor.y7: send this scheme with y7send first"},
      {"no program", [](auto& s) { s.state = sender::ProgramState::no_program; },
       "runs no program: send this scheme with y7send first"},
  };
  // Each case starts from an unchanged status and a new session. The refusal leaves the session
  // unloaded, so its step fails as well.
  const sender::ControllerStatus as_it_runs = target.current;
  for (const Case& c : cases) {
    target.current = as_it_runs;
    c.change(target.current);
    OnlineSession session(address().c_str());
    EXPECT_EQ(session.load("motor.y7"), shp::kLoadFailed) << c.what;
    EXPECT_EQ(session.message(), "the controller " + address() + " " + c.message) << c.what;
    EXPECT_FALSE(session.loaded()) << c.what;
    EXPECT_EQ(session.step(), shp::kNotLoaded) << c.what;
  }
  target.current = as_it_runs;
  // Same program and digest, but item 2 now reports type INT. The message counts from 1, so it
  // names item 3.
  target.items[2].type = "INT";
  OnlineSession session(address().c_str());
  EXPECT_EQ(session.load("motor.y7"), shp::kLoadFailed);
  EXPECT_NE(session.message().find("runs another program than motor.y7: its item 3 is input LEVEL (INT)"),
            std::string::npos)
      << session.message();
}

TEST_F(OnlineSessionTest, RefusesWhatIsNoAddressOrNoScheme) {
  // Port 0, a port above 65535 and a port that is no number are each refused when the session is
  // built. Load then fails without asking anything.
  for (const char* address : {"127.0.0.1:0", "127.0.0.1:70000", "host:port"}) {
    OnlineSession session(address);
    EXPECT_FALSE(session.has_address()) << address;
    EXPECT_EQ(session.message(), std::string("\"") + address + "\" is not the controller's address HOST[:PORT]");
    EXPECT_EQ(session.load("motor.y7"), shp::kLoadFailed);
  }
  OnlineSession session(address().c_str());
  // A missing file and a file that is no scheme both fail before the controller is asked, which is
  // what the empty asked list at the end confirms.
  EXPECT_EQ(session.load("missing.y7"), shp::kLoadFailed);
  EXPECT_EQ(session.message(), "cannot read missing.y7");
  std::ofstream("broken.y7") << "not a scheme";
  EXPECT_EQ(session.load("broken.y7"), shp::kLoadFailed);
  EXPECT_EQ(session.message().rfind("broken.y7 does not load as a scheme (load status ", 0), 0u) << session.message();
  EXPECT_TRUE(target.asked.empty()) << "nothing asked for a file that does not load";
}

TEST(OnlineSessionAddress, TakesTheUsualPortAndLoopbackWhenNoneIsGiven) {
  // An empty string, null, a bare port and a bare host are all accepted. The missing host or port
  // is filled in from the defaults.
  for (const char* parameters : std::initializer_list<const char*>{"", nullptr, ":1973", "127.0.0.1"}) {
    OnlineSession session(parameters);
    EXPECT_TRUE(session.has_address()) << (parameters ? parameters : "null");
  }
}

// The interface's editor texts for the code: an unknown code would show
// nothing and count as success.
TEST(OnlineSessionNoAnswer, HasAMessageOfItsOwnWhereverTheControllerIsAsked) {
  // Every attempt, the first plus max_repeats repeats, waits period_ms, so the bound keeps a
  // silent controller's failure within the 1000 ms that the next test's message names.
  static_assert((kOnlineRetry.max_repeats + 1) * kOnlineRetry.period_ms <= 1000);
  // Each call that asks the controller must get the same editor text for kNoAnswer.
  for (const shp::Call call : {shp::Call::kLoadShema, shp::Call::kStep, shp::Call::kSetInput}) {
    EXPECT_EQ(shp::result_message(call, shp::kNoAnswer), "Нет связи с контроллером !");
  }
}

TEST(OnlineSessionNoAnswer, ASilentOrBabblingControllerGivesNoAnswerWithinSeconds) {
  testing_support::TempDir dir;
  ASSERT_EQ(SchemeBuilder("motor").save("motor.y7"), 0);
  // The silent socket never replies, and SameAnswer replies to every request with the bytes {1, 2,
  // 3}. Both fail the load with kNoAnswer but with different messages.
  platform::UdpSocket silent = testing_support::loopback_socket();
  testing_support::SameAnswer babbling({1, 2, 3});
  struct Case {
    std::uint16_t port;
    std::string message;
  } cases[] = {
      {silent.local_endpoint().port, "no answer from the controller 127.0.0.1:%p within 1000 ms"},
      {babbling.port(), "127.0.0.1:%p answered something other than a controller's status"},
  };
  // The cases are taken by reference because each message has its %p replaced by the port in
  // place.
  for (Case& c : cases) {
    const std::string port = std::to_string(c.port);
    c.message.replace(c.message.find("%p"), 2, port);
    OnlineSession session(("127.0.0.1:" + port).c_str());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(session.load("motor.y7"), shp::kNoAnswer) << port;
    // About a second of repetitions; far less than a person waits for.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(session.message(), c.message);
  }
}

}  // namespace
}  // namespace zelta::online
