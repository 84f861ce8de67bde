// SPDX-License-Identifier: Apache-2.0
// The soft controller's status and control requests, and who may do what:
// requests as whole messages from chosen peers, a fake program behind it.
#include <gtest/gtest.h>

#include <filesystem>

#include "sender/ctl/peer_rule.h"
#include "sender/ctl/soft_controller.h"
#include "sender/protocol/control_message.h"
#include "tests/sender/controller_fixture.h"
#include "tests/sender/fake_target.h"

namespace zelta::sender {
namespace {

const platform::Ipv4Endpoint kForeign{0x0A010203, 40000};  // 10.1.2.3
// kListed is the one address listed() adds, so it may change the controller only in the fixtures
// built with that list.
const platform::Ipv4Endpoint kListed{0xC0A80107, 40000};   // 192.168.1.7

// add_allowed answers an empty string when it takes the address and any other text as its error,
// as the PeerRule tests show, so the EXPECT_EQ here catches a refused address.
AllowList listed() {
  AllowList list;
  EXPECT_EQ(add_allowed(list, "192.168.1.7"), "");
  return list;
}

// Each test gets a controller wired to a FakeTarget and a record of the names it reports as
// written. The allow list and limits default to empty, so only loopback peers may change anything,
// as WhoMayChange shows.
class ControlRequests : public ControllerTest {
 protected:
  explicit ControlRequests(AllowList allowed = {}, ControllerLimits limits = {})
      : ControllerTest(limits, std::move(allowed)) {
    // Without a target the controller has no program to ask; WithoutATargetTheStatusSaysNoProgram
    // undoes this with nullptr.
    controller.set_target(&target);
    // The callback collects each completed write's stored name, which
    // EachCompletedWriteIsToldOnceByItsStoredName checks is told only after the last chunk.
    controller.on_written([this](const std::string& name) { written.push_back(name); });
  }

  // The whole answer message, checked to belong to the request.
  Bytes ask(std::uint16_t command, std::uint32_t sequence, const Bytes& payload,
            const platform::Ipv4Endpoint& peer = kPeer) {
    // answer_of's own result is dropped: the parse_*_answer helpers take the joined payload, which
    // stays empty if no datagram completed an answer.
    Bytes message;
    answer_of(send(command, sequence, payload, peer), command, sequence, message);
    return message;
  }
  // This is for force and run, whose answers carry only a ControlResult. An empty optional, from
  // an answer that cannot be parsed, fails any EXPECT_EQ against a result.
  std::optional<ControlResult> result_of(std::uint16_t command, std::uint32_t sequence, const Bytes& payload,
                                         const platform::Ipv4Endpoint& peer = kPeer) {
    return parse_result_answer(ask(command, sequence, payload, peer));
  }

  testing_support::FakeTarget target;
  std::vector<std::string> written;
};

// The status is small and told to anyone; the values, which can fill a
// message of 32000 bytes, only to the peers that may change the controller.
TEST_F(ControlRequests, StatusIsToldToAnyPeerAndValuesToAllowedOnes) {
  // Every request gets a fresh number, since a number already answered is either answered from
  // memory or refused (see ARepeatedRequestIsAnsweredFromMemoryNotAppliedAgain).
  std::uint32_t sequence = 1;
  // Both the loopback peer and kForeign, with no list, must get an ok status.
  for (const platform::Ipv4Endpoint& peer : {kPeer, kForeign}) {
    const std::optional<StatusAnswer> status = parse_status_answer(ask(kStatusRequest, sequence++, {}, peer));
    ASSERT_TRUE(status) << peer.dotted();
    EXPECT_EQ(status->result, ControlResult::ok);
    EXPECT_EQ(status->status.program, "MOTOR.y7");
    EXPECT_EQ(status->status.cycles, target.current.cycles);
  }
  // NONE names no item, so two items come back. The target still receives all three names, as
  // target.asked shows below.
  const std::optional<ValuesAnswer> values =
      parse_values_answer(ask(kValuesRequest, sequence++, values_request({"SPEED", "T1", "NONE"})));
  ASSERT_TRUE(values);
  EXPECT_EQ(values->result, ControlResult::ok);
  ASSERT_EQ(values->items.size(), 2u);
  EXPECT_EQ(values->items[0].table, ItemTable::input);
  EXPECT_EQ(values->items[0].name, "SPEED");
  EXPECT_EQ(values->items[1].text, "T#2s");
  // An empty payload asks for every item the target has.
  const std::optional<ValuesAnswer> all = parse_values_answer(ask(kValuesRequest, sequence++, {}));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->items.size(), target.items.size());
  const std::optional<PinValuesAnswer> pins =
      parse_pin_values_answer(ask(kPinValuesRequest, sequence++, pin_values_request()));
  ASSERT_TRUE(pins);
  EXPECT_EQ(pins->result, ControlResult::ok);
  // Three blocks come back with the second one empty, so a block with no values still keeps its
  // place in the answer.
  ASSERT_EQ(pins->blocks.size(), 3u);
  ASSERT_EQ(pins->blocks[0].size(), 2u);
  EXPECT_EQ(pins->blocks[0][0].text, "3");
  EXPECT_TRUE(pins->blocks[1].empty());
  EXPECT_EQ(pins->blocks[2][0].type, "TIME");
  // Reads by an allowed peer leave no log line; only the refusals below are logged.
  EXPECT_TRUE(lines.empty());

  // With an empty list kForeign is refused both values and pins. Each refusal logs the same line,
  // which gives the two entries checked at the end.
  const std::optional<ValuesAnswer> foreign = parse_values_answer(ask(kValuesRequest, sequence++, {}, kForeign));
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->result, ControlResult::refused);
  EXPECT_TRUE(foreign->items.empty());
  const std::optional<PinValuesAnswer> foreign_pins =
      parse_pin_values_answer(ask(kPinValuesRequest, sequence++, pin_values_request(), kForeign));
  ASSERT_TRUE(foreign_pins);
  EXPECT_EQ(foreign_pins->result, ControlResult::refused);
  EXPECT_TRUE(foreign_pins->blocks.empty());
  // Refused requests never reach the target: asked holds only the named request and the empty one,
  // and pin_asks stays at 1.
  EXPECT_EQ(target.asked, (std::vector<std::vector<std::string>>{{"SPEED", "T1", "NONE"}, {}}));
  EXPECT_EQ(target.pin_asks, 1);
  EXPECT_EQ(lines, std::vector<std::string>(2, "refused: reading values from " + kForeign.dotted()));
}

TEST_F(ControlRequests, ForceAnswersWhatTheProgramSays) {
  struct Case {
    const char* name;
    const char* text;
    ControlResult result;
  };
  std::uint32_t sequence = 1;
  // The fake answers MOTOR with unknown_input and START with bad_value, and the controller passes
  // the program's verdict through unchanged.
  for (const Case c : {Case{"SPEED", "42", ControlResult::ok}, Case{"MOTOR", "1", ControlResult::unknown_input},
                       Case{"START", "bad", ControlResult::bad_value}}) {
    EXPECT_EQ(result_of(kForceRequest, sequence++, force_request(c.name, c.text)), c.result) << c.name;
  }
  // items[1] is the item that the force of SPEED changes.
  EXPECT_EQ(target.items[1].text, "42");
  // All three forces reach the target, failed ones included, but only the successful one is
  // logged.
  EXPECT_EQ(target.forced.size(), 3u);
  EXPECT_EQ(lines, std::vector<std::string>{"forced SPEED to 42 by 127.0.0.1"});
}

TEST_F(ControlRequests, RunStopsAndStarts) {
  EXPECT_EQ(result_of(kRunRequest, 1, run_request(false)), ControlResult::ok);
  // run_request(false) stops the program, as the fake's state shows.
  EXPECT_EQ(target.current.state, ProgramState::stopped);
  EXPECT_EQ(result_of(kRunRequest, 2, run_request(true)), ControlResult::ok);
  EXPECT_EQ(target.runs, (std::vector<bool>{false, true}));
  EXPECT_EQ(lines, (std::vector<std::string>{"stopped by 127.0.0.1", "started by 127.0.0.1"}));
}

// Clearing current leaves the fake with no loaded program. Every request that needs one then
// answers no_program, and no run, values or pin call is made.
TEST_F(ControlRequests, AProgramThatIsNotLoadedIsNeitherStartedNorAskedForValues) {
  target.current = {};
  EXPECT_EQ(result_of(kRunRequest, 1, run_request(true)), ControlResult::no_program);
  EXPECT_EQ(parse_values_answer(ask(kValuesRequest, 2, {}))->result, ControlResult::no_program);
  EXPECT_EQ(result_of(kForceRequest, 3, force_request("SPEED", "1")), ControlResult::no_program);
  EXPECT_EQ(parse_pin_values_answer(ask(kPinValuesRequest, 4, {}))->result, ControlResult::no_program);
  EXPECT_TRUE(target.runs.empty());
  EXPECT_TRUE(target.asked.empty());
  EXPECT_EQ(target.pin_asks, 0);
}

TEST_F(ControlRequests, WithoutATargetTheStatusSaysNoProgramAndTheRestIsRefused) {
  // With no target, status still answers while every other request is turned away.
  controller.set_target(nullptr);
  const std::optional<StatusAnswer> status = parse_status_answer(ask(kStatusRequest, 1, {}));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->result, ControlResult::ok);
  // The status stays ok but reports no_program and an empty program name.
  EXPECT_EQ(status->status.state, ProgramState::no_program);
  EXPECT_EQ(status->status.program, "");
  EXPECT_EQ(parse_values_answer(ask(kValuesRequest, 2, {}))->result, ControlResult::no_program);
  EXPECT_EQ(result_of(kForceRequest, 3, force_request("SPEED", "1")), ControlResult::no_program);
  EXPECT_EQ(result_of(kRunRequest, 4, run_request(false)), ControlResult::no_program);
  EXPECT_EQ(parse_pin_values_answer(ask(kPinValuesRequest, 5, {}))->result, ControlResult::no_program);
  EXPECT_TRUE(target.forced.empty());
  EXPECT_TRUE(target.runs.empty());
}

TEST_F(ControlRequests, ARequestThatCannotBeReadIsAnsweredSo) {
  // A status request with one byte of payload is already malformed, while the empty payload used
  // elsewhere is accepted.
  EXPECT_EQ(parse_status_answer(ask(kStatusRequest, 1, {0}))->result, ControlResult::malformed);
  EXPECT_EQ(parse_values_answer(ask(kValuesRequest, 2, {'A'}))->result, ControlResult::malformed);
  EXPECT_EQ(result_of(kForceRequest, 3, {'A', 0}), ControlResult::malformed);
  // {2} is refused for run, where run_request(false) and run_request(true) are accepted. No
  // malformed request reaches the target.
  EXPECT_EQ(result_of(kRunRequest, 4, {2}), ControlResult::malformed);
  EXPECT_EQ(parse_pin_values_answer(ask(kPinValuesRequest, 5, {0}))->result, ControlResult::malformed);
  EXPECT_EQ(target.pin_asks, 0);
  EXPECT_TRUE(target.forced.empty());
  EXPECT_TRUE(target.runs.empty());
}

TEST_F(ControlRequests, ARepeatedRequestIsAnsweredFromMemoryNotAppliedAgain) {
  // The first answer's bytes are kept so the repeat can be compared to them exactly.
  const Bytes first = ask(kForceRequest, 7, force_request("SPEED", "42"));
  // Changed by someone else (a Modbus write) before the answer comes again.
  target.items[1].text = "5";
  // The same command, number and payload get the stored answer even though the item has changed
  // since, so a resent datagram does not force again.
  EXPECT_EQ(ask(kForceRequest, 7, force_request("SPEED", "42")), first);
  EXPECT_EQ(target.items[1].text, "5");
  EXPECT_EQ(target.forced.size(), 1u);
  ask(kRunRequest, 8, run_request(false));
  ask(kRunRequest, 8, run_request(false));
  EXPECT_EQ(target.runs.size(), 1u);
  // Another request under a number already answered is refused.
  EXPECT_EQ(result_of(kRunRequest, 8, run_request(true)), ControlResult::refused);
  EXPECT_EQ(target.runs.size(), 1u);
  // The repeated force and the repeated stop add no lines; the refused mismatch adds one.
  EXPECT_EQ(lines.size(), 3u) << "forced, stopped, and the refusal";
}

// may is the expected verdict for force, run, write and read alike; with_list chooses whether the
// fixture is built with listed().
struct PeerCase {
  platform::Ipv4Endpoint peer;
  bool with_list;  // 192.168.1.7 allowed
  bool may;
};

// gtest calls this to name the parameter in failure output instead of dumping raw bytes.
void PrintTo(const PeerCase& c, std::ostream* out) {
  *out << c.peer.dotted() << (c.with_list ? " with 192.168.1.7 allowed" : " without a list");
}

class WhoMayChange : public ControlRequests, public ::testing::WithParamInterface<PeerCase> {
 protected:
  // The list is chosen before the base is built because the allow list goes into the controller's
  // constructor.
  WhoMayChange() : ControlRequests(GetParam().with_list ? listed() : AllowList{}) {}
};

TEST_P(WhoMayChange, ForceRunWriteAndReadAreForLoopbackAndListedPeersOnly) {
  const platform::Ipv4Endpoint& peer = GetParam().peer;
  const std::string from = peer.dotted();
  const ControlResult result = GetParam().may ? ControlResult::ok : ControlResult::refused;
  EXPECT_EQ(result_of(kForceRequest, 1, force_request("SPEED", "42"), peer), result);
  EXPECT_EQ(result_of(kRunRequest, 2, run_request(false), peer), result);
  // Told once, however often the peer repeats itself.
  EXPECT_EQ(result_of(kRunRequest, 2, run_request(false), peer), result);
  // A single 100-byte chunk marked last is the whole file. Success answers with kLastChunk in the
  // phase field, refusal with kStatusRefused.
  EXPECT_EQ(status_of(send(kWriteFile, 3, write_chunk(0, 100, kLastChunk, "m.y7"), peer), kWriteFile, 3),
            GetParam().may ? kLastChunk : kStatusRefused);
  // The read asks for up to 2048 bytes from offset 0 of the file just written, which logs "sent
  // m.y7, 100 bytes" when allowed.
  EXPECT_EQ(status_of(send(kReadFile, 4, transfer_message({0, 2048, kUnknownTotal, 0}, "m.y7"), peer), kReadFile, 4),
            GetParam().may ? kStatusGood : kStatusRefused);
  if (GetParam().may) {
    EXPECT_EQ(target.forced.size(), 1u);
    EXPECT_EQ(target.runs, std::vector<bool>{false});
    EXPECT_EQ(written, std::vector<std::string>{"m.y7"});
    EXPECT_EQ(lines, (std::vector<std::string>{"forced SPEED to 42 by " + from, "stopped by " + from,
                                               "stored m.y7, 100 bytes", "sent m.y7, 100 bytes"}));
  } else {
    EXPECT_TRUE(target.forced.empty());
    EXPECT_TRUE(target.runs.empty());
    // A refused write leaves the controller's folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"refused: forcing an input from " + from,
                                               "refused: a stop or start from " + from, "refused: a write from " + from,
                                               "refused: a read from " + from}));
  }
}

// kPeer with or without a list, and another loopback address on port 5 with no list, are allowed;
// kListed only when the list names it; kForeign never.
INSTANTIATE_TEST_SUITE_P(Peers, WhoMayChange,
                         ::testing::Values(PeerCase{kPeer, false, true}, PeerCase{kPeer, true, true},
                                           PeerCase{{0x7F0000FE, 5}, false, true}, PeerCase{kForeign, false, false},
                                           PeerCase{kListed, false, false}, PeerCase{kListed, true, true},
                                           PeerCase{kForeign, true, false}));

// The first chunk carries a full Windows path and the middle one no name. written must get only
// the file name, once.
TEST_F(ControlRequests, EachCompletedWriteIsToldOnceByItsStoredName) {
  std::uint32_t sequence = 1;
  // 5000 bytes go in chunks at 0, 2048 and 4096. write_chunk gives the last one min(kChunkSize,
  // 5000 - 4096) bytes.
  send(kWriteFile, sequence++, write_chunk(0, 5000, kFirstChunk, "C:\\work\\m.y7"));
  send(kWriteFile, sequence++, write_chunk(2048, 5000, kNextChunk, ""));
  EXPECT_TRUE(written.empty()) << "not before the last chunk";
  const Bytes last = write_chunk(4096, 5000, kLastChunk, "C:\\work\\m.y7");
  EXPECT_EQ(status_of(send(kWriteFile, sequence, last), kWriteFile, sequence), kLastChunk);
  // The repeated last chunk under the same number is answered from memory, so written keeps a
  // single entry.
  EXPECT_EQ(status_of(send(kWriteFile, sequence, last), kWriteFile, sequence), kLastChunk);
  ++sequence;
  EXPECT_EQ(written, std::vector<std::string>{"m.y7"});
  // A write that ends short is refused and not told.
  send(kWriteFile, sequence++, write_chunk(0, 5000, kFirstChunk, "short.y7"));
  send(kWriteFile, sequence++, write_chunk(4096, 5000, kLastChunk, "short.y7"));
  // A one-chunk write of MOX.INI is told like any other name; it needs no .y7 ending.
  send(kWriteFile, sequence++, write_chunk(0, 100, kLastChunk, "MOX.INI"));
  EXPECT_EQ(written, (std::vector<std::string>{"m.y7", "MOX.INI"}));
}

class ControlRequestsOnePeer : public ControlRequests {
 protected:
  // With room for one peer, a second peer can only be turned away while the first is still
  // counted.
  ControlRequestsOnePeer() : ControlRequests({}, ControllerLimits{.peers = 1}) {}
};

TEST_F(ControlRequestsOnePeer, APeerBeyondTheLimitIsToldToAskAgainLater) {
  // The unfinished write keeps the loopback peer counted, so kForeign is the peer beyond the
  // limit.
  send(kWriteFile, 1, write_chunk(0, 5000, kFirstChunk, "m.y7"));
  const Bytes answer = ask(kStatusRequest, 1, {}, kForeign);
  EXPECT_TRUE(is_busy_answer(answer));
  // A busy answer is not a status answer, so parse_status_answer gives nothing.
  EXPECT_FALSE(parse_status_answer(answer));
}

TEST(PeerRule, LoopbackAlwaysAndListedAddressesMay) {
  AllowList list;
  EXPECT_EQ(add_allowed(list, "10.0.0.5"), "");
  EXPECT_EQ(add_allowed(list, "192.168.1.7"), "");
  struct Case {
    std::uint32_t address;
    bool allowed;
  };
  // The two listed addresses are allowed and their neighbours one below or above are refused;
  // address 0 is refused too.
  for (const Case c : {Case{0x7F000001, true}, Case{0x7F0000FE, true}, Case{0x0A000005, true}, Case{0xC0A80107, true},
                       Case{0x0A000006, false}, Case{0xC0A80106, false}, Case{0, false}}) {
    EXPECT_EQ(allows(list, {c.address, 1}), c.allowed) << platform::Ipv4Endpoint{c.address, 1}.dotted();
  }
  // The address listed above is refused when the list is empty.
  EXPECT_FALSE(allows({}, {0x0A000005, 1}));
}

TEST(PeerRule, OnlyDottedAddressesOfPeersAreTaken) {
  // Each of these is refused and leaves the list untouched: too few parts, a part above 255, a
  // name, a trailing space, empty text, a prefix length and the all-zero address.
  for (const char* text : {"10.0.0", "10.0.0.256", "host", "10.0.0.5 ", "", "10.0.0.5/24", "0.0.0.0"}) {
    AllowList list;
    EXPECT_NE(add_allowed(list, text), "") << text;
    EXPECT_TRUE(list.addresses.empty()) << text;
  }
}

}  // namespace
}  // namespace zelta::sender
