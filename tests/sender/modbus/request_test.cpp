// SPDX-License-Identifier: Apache-2.0
// Requests as the server reads them: frames cut from a stream, PDUs decoded
// with the protocol's limits, and checked against a map with gaps and pairs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sender/ctl/modbus/request_check.h"
#include "sender/ctl/modbus/request_pdu.h"
#include "sender/ctl/modbus/tcp_frame.h"
#include "tests/sender/modbus/modbus_shape.h"

namespace zelta::sender {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A write of `quantity` coils or registers from address 0, its data all 0.
Bytes write_many(std::uint8_t function, std::uint16_t quantity) {
  // Coils pack eight to a byte, rounded up, and registers take two bytes each, so 1968 coils and
  // 123 registers both need 246 bytes; 1969 coils (247) and 124 registers (248) still fit the
  // one-byte count.
  const std::size_t count = function == write_multiple_coils ? (quantity + 7u) / 8 : 2u * quantity;
  // Function, a big-endian start address of 0, a big-endian quantity, then the byte count that the
  // data must match.
  Bytes pdu = {function,
               0,
               0,
               static_cast<std::uint8_t>(quantity >> 8),
               static_cast<std::uint8_t>(quantity),
               static_cast<std::uint8_t>(count)};
  // Appends `count` zero bytes as the data, so an accepted case expects `quantity` values of 0.
  pdu.resize(pdu.size() + count);
  return pdu;
}

// The expected outcome of decoding one PDU; address, quantity and values are checked only when
// `exception` is no_exception.
struct DecodeCase {
  const char* name;
  Bytes pdu;
  // Passed to decode_request; a write decoded while read-only gives illegal_function even when the
  // write is also malformed.
  bool read_only;
  ModbusException exception;
  std::uint16_t address = 0;
  std::uint16_t quantity = 0;
  // Reads expect an empty `values`; only writes carry values.
  std::vector<std::uint16_t> values = {};
};

TEST(DecodeRequest, FunctionsSizesAndLimits) {
  // Reads take 1..2000 coils or inputs and 1..125 registers, and writes take 1..1968 coils or
  // 1..123 registers. A length off by one byte gives illegal_data_value, and an unhandled function
  // code gives illegal_function. Coil bits unpack from the low bit up: 0x0D, 0x02 gives
  // 1,0,1,1,0,0,0,0 then 0,1. A single coil accepts only 0xFF00 or 0x0000, and register bytes read
  // big-endian (0xAB, 0xCD is 0xABCD).
  const DecodeCase cases[] = {
      {"read coils", {1, 0x00, 0x10, 0x00, 0x08}, false, no_exception, 16, 8},
      {"read 2000 coils", {1, 0, 0, 0x07, 0xD0}, false, no_exception, 0, 2000},
      {"read 2001 coils", {1, 0, 0, 0x07, 0xD1}, false, illegal_data_value},
      {"read no coil", {1, 0, 0, 0, 0}, false, illegal_data_value},
      {"read 2000 discrete inputs", {2, 0, 0, 0x07, 0xD0}, false, no_exception, 0, 2000},
      {"read 125 registers", {3, 0xFF, 0xFF, 0, 125}, false, no_exception, 0xFFFF, 125},
      {"read 126 registers", {3, 0, 0, 0, 126}, false, illegal_data_value},
      {"read 126 input registers", {4, 0, 0, 0, 126}, false, illegal_data_value},
      {"read no register", {4, 0, 0, 0, 0}, false, illegal_data_value},
      {"read with a byte too many", {3, 0, 0, 0, 1, 0}, false, illegal_data_value},
      {"read with a byte short", {3, 0, 0, 0}, false, illegal_data_value},
      {"read while read-only", {4, 0, 1, 0, 2}, true, no_exception, 1, 2},
      {"exception status", {7}, false, illegal_function},
      {"read and write registers", {23, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0}, false, illegal_function},
      {"device identification", {0x2B, 0x0E, 1, 0}, false, illegal_function},
      {"an exception code", {0x83, 2}, false, illegal_function},
      {"no function", {}, false, illegal_function},
      {"coil on", {5, 0, 4, 0xFF, 0x00}, false, no_exception, 4, 1, {1}},
      {"coil off", {5, 0, 4, 0x00, 0x00}, false, no_exception, 4, 1, {0}},
      {"coil neither on nor off", {5, 0, 4, 0x00, 0xFF}, false, illegal_data_value},
      {"coil short", {5, 0, 4, 0xFF}, false, illegal_data_value},
      {"coil while read-only", {5, 0, 4, 0xFF, 0x00}, true, illegal_function},
      {"register", {6, 0, 2, 0xAB, 0xCD}, false, no_exception, 2, 1, {0xABCD}},
      {"register with a byte too many", {6, 0, 2, 0xAB, 0xCD, 0}, false, illegal_data_value},
      {"register while read-only", {6, 0, 2, 0xAB, 0xCD}, true, illegal_function},
      {"ten coils", {15, 0, 1, 0, 10, 2, 0x0D, 0x02}, false, no_exception, 1, 10, {1, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
      {"coils with a wrong count", {15, 0, 1, 0, 10, 3, 0x0D, 0x02}, false, illegal_data_value},
      {"coils with the count of their bytes", {15, 0, 1, 0, 10, 1, 0x0D}, false, illegal_data_value},
      {"coils with a byte missing", {15, 0, 1, 0, 10, 2, 0x0D}, false, illegal_data_value},
      {"coils without a count", {15, 0, 1, 0, 10}, false, illegal_data_value},
      {"1968 coils", write_many(15, 1968), false, no_exception, 0, 1968, std::vector<std::uint16_t>(1968)},
      {"1969 coils", write_many(15, 1969), false, illegal_data_value},
      {"no coil written", {15, 0, 0, 0, 0, 0}, false, illegal_data_value},
      {"two registers", {16, 0, 2, 0, 2, 4, 0x41, 0x48, 0, 1}, false, no_exception, 2, 2, {0x4148, 0x0001}},
      {"registers with a wrong count", {16, 0, 2, 0, 2, 3, 0x41, 0x48, 0, 1}, false, illegal_data_value},
      {"registers with the count of their bytes", {16, 0, 2, 0, 2, 3, 0x41, 0x48, 0}, false, illegal_data_value},
      {"registers with a byte too many", {16, 0, 2, 0, 1, 2, 0x41, 0x48, 0}, false, illegal_data_value},
      {"123 registers", write_many(16, 123), false, no_exception, 0, 123, std::vector<std::uint16_t>(123)},
      {"124 registers", write_many(16, 124), false, illegal_data_value},
      {"malformed registers while read-only", {16, 0, 2}, true, illegal_function},
  };
  for (const DecodeCase& c : cases) {
    // Tags every failure inside this iteration with the case name.
    SCOPED_TRACE(c.name);
    const DecodedRequest decoded = decode_request(c.pdu, c.read_only);
    // Compared as ints so that a mismatch prints the numbers.
    EXPECT_EQ(int(decoded.exception), int(c.exception));
    // A refused request has no fields worth checking; skipping also keeps `c.pdu[0]` from being
    // read on the empty PDU.
    if (c.exception != no_exception) continue;
    EXPECT_EQ(decoded.request.function, c.pdu[0]);
    EXPECT_EQ(decoded.request.address, c.address);
    EXPECT_EQ(decoded.request.quantity, c.quantity);
    EXPECT_EQ(decoded.request.values, c.values);
  }
}

// "Name.word ..." for a read, "Name=value ..." for a write, "exception N".
std::string described(const RequestPlan& plan, const IoMap& map) {
  // Exceptions print as their number: 2 for an address the map lacks, 3 for a value it refuses.
  if (plan.exception != no_exception) return "exception " + std::to_string(plan.exception);
  std::ostringstream text;
  // A read plans one slot per register or bit, naming the entry and the word within it, so a
  // two-register pair shows as SP.0 SP.1.
  for (const Slot& slot : plan.slots) {
    text << map.entries[static_cast<std::size_t>(slot.entry)].name << "." << slot.word << " ";
  }
  // A write plans one value per entry as it will reach the program, for example 0xFFFE into an INT
  // as -2, and the pair 0x4148, 0 as 12.5.
  for (const InputWrite& write : plan.writes) {
    text << map.entries[static_cast<std::size_t>(write.entry)].name << "=" << write.value << " ";
  }
  return text.str();
}

// One request and the text `described` must give for its plan against the test map.
struct CheckCase {
  const char* name;
  Request request;
  std::string plan;
};

TEST(CheckRequest, AddressesAgainstTheMap) {
  // The cases show the map's shape. Coils sit at 0, 1 and 4, with a gap at 2..3. Holding registers
  // are Speed 0, Delay 1, the pair SP at 2..3, a gap, then Limit at 10. Input registers are Count
  // 0, Level 1..2 and Elapsed 3. Either half of a pair may be read, but a write must cover both
  // halves. "a gap before a NaN" gives 2, not 3, so addresses are checked before values.
  const CheckCase cases[] = {
      {"coils", {read_coils, 0, 2, {}}, "Start.0 Enable.0 "},
      {"coils over a gap", {read_coils, 0, 3, {}}, "exception 2"},
      {"a coil after a gap", {read_coils, 4, 1, {}}, "Reset.0 "},
      {"a coil beyond the map", {read_coils, 5, 1, {}}, "exception 2"},
      {"discrete inputs", {read_discrete_inputs, 0, 2, {}}, "Motor.0 Flag.0 "},
      {"discrete inputs beyond", {read_discrete_inputs, 1, 2, {}}, "exception 2"},
      {"holding registers", {read_holding_registers, 0, 4, {}}, "Speed.0 Delay.0 SP.0 SP.1 "},
      {"the low half of a pair", {read_holding_registers, 3, 1, {}}, "SP.1 "},
      {"the high half of a pair", {read_holding_registers, 1, 2, {}}, "Delay.0 SP.0 "},
      {"registers over a gap", {read_holding_registers, 0, 11, {}}, "exception 2"},
      {"a register after a gap", {read_holding_registers, 10, 1, {}}, "Limit.0 "},
      {"the last address", {read_holding_registers, 0xFFFF, 1, {}}, "exception 2"},
      {"beyond the last address", {read_holding_registers, 0xFFFF, 2, {}}, "exception 2"},
      {"input registers", {read_input_registers, 0, 4, {}}, "Count.0 Level.0 Level.1 Elapsed.0 "},
      {"input registers are not holding ones", {read_input_registers, 10, 1, {}}, "exception 2"},
      {"a coil written", {write_single_coil, 4, 1, {1}}, "Reset=1 "},
      {"a coil written in a gap", {write_single_coil, 2, 1, {1}}, "exception 2"},
      {"coils written", {write_multiple_coils, 0, 2, {0, 1}}, "Start=0 Enable=1 "},
      {"coils written over a gap", {write_multiple_coils, 0, 5, {0, 1, 0, 0, 1}}, "exception 2"},
      {"an INT written", {write_single_register, 0, 1, {0xFFFE}}, "Speed=-2 "},
      {"a TIME written", {write_single_register, 1, 1, {0xFFFF}}, "Delay=65535 "},
      {"one register of a pair", {write_single_register, 3, 1, {0}}, "exception 2"},
      {"the high register of a pair", {write_multiple_registers, 2, 1, {0x4148}}, "exception 2"},
      {"a pair and the gap after it", {write_multiple_registers, 3, 2, {0, 0}}, "exception 2"},
      {"a TIME and a pair", {write_multiple_registers, 1, 3, {250, 0x4148, 0}}, "Delay=250 SP=12.5 "},
      {"a pair written NaN", {write_multiple_registers, 2, 2, {0x7FC0, 0}}, "exception 3"},
      {"a pair written infinite", {write_multiple_registers, 2, 2, {0x7F80, 0}}, "exception 3"},
      {"a gap before a NaN", {write_multiple_registers, 2, 3, {0x7FC0, 0, 0}}, "exception 2"},
      {"values not matching the quantity", {write_multiple_registers, 0, 2, {1}}, "exception 3"},
  };
  // The same map both checks the request and names the entries in the description.
  const auto shape = testing_support::test_shape();
  for (const CheckCase& c : cases) {
    EXPECT_EQ(described(check_request(c.request, shape->map), shape->map), c.plan) << c.name;
  }
}

TEST(CheckRequest, AnEmptyMapHasNoAddress) {
  const IoMap empty;
  for (const std::uint8_t function : {read_coils, read_discrete_inputs, read_holding_registers, read_input_registers,
                                      write_single_coil, write_single_register}) {
    // Each write carries one value to match quantity 1, so the exception can only come from the
    // address.
    EXPECT_EQ(check_request({function, 0, 1, {0}}, empty).exception, illegal_data_address) << int(function);
  }
}

// `size` is the frame's length when `state` is complete and 0 otherwise.
struct CutCase {
  const char* name;
  Bytes bytes;
  FrameState state;
  std::size_t size;
};

TEST(CutFrame, HeaderAndLength) {
  // The length field counts the bytes after it; 254 is the largest accepted, since 255 is "too
  // long". The resize pads with zeros up to kLongestFrame, the size this frame must be cut at.
  Bytes longest = {0, 1, 0, 0, 0, 254};
  longest.resize(kLongestFrame);
  Bytes longest_but_one = longest;
  // One byte short of the length field's promise, so the frame must wait for more.
  longest_but_one.pop_back();
  // The 7-byte header includes the unit byte that the length counts. For example, length 6 gives 6
  // + 6 = 12 bytes, and trailing bytes are left for the next cut. A non-zero protocol field, a
  // length under 2 (nothing after the unit byte, no function) or a length over 254 is bad. Five
  // bytes are not yet enough to read the length.
  const CutCase cases[] = {
      {"nothing", {}, FrameState::incomplete, 0},
      {"five bytes", {0, 1, 0, 0, 0}, FrameState::incomplete, 0},
      {"the header only", {0, 1, 0, 0, 0, 6, 1}, FrameState::incomplete, 0},
      {"a request", {0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1}, FrameState::complete, 12},
      {"a request and more", {0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1, 0, 2}, FrameState::complete, 12},
      {"a function alone", {0, 1, 0, 0, 0, 2, 1, 7}, FrameState::complete, 8},
      {"another protocol", {0, 1, 0, 1, 0, 6}, FrameState::bad, 0},
      {"text", {'G', 'E', 'T', ' ', '/', ' '}, FrameState::bad, 0},
      {"no function", {0, 1, 0, 0, 0, 1, 1}, FrameState::bad, 0},
      {"nothing after the length", {0, 1, 0, 0, 0, 0}, FrameState::bad, 0},
      {"too long", {0, 1, 0, 0, 0, 255}, FrameState::bad, 0},
      {"the longest", longest, FrameState::complete, kLongestFrame},
      {"the longest but a byte", longest_but_one, FrameState::incomplete, 0},
  };
  for (const CutCase& c : cases) {
    const FrameCut cut = cut_frame(c.bytes);
    EXPECT_EQ(cut.state, c.state) << c.name;
    EXPECT_EQ(cut.size, c.size) << c.name;
  }
}

}  // namespace
}  // namespace zelta::sender
