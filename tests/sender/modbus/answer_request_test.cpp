// SPDX-License-Identifier: Apache-2.0
// Whole request frames answered from the process image by libmodbus, on one
// end of a socket pair whose other end the tests read.
#include "sender/ctl/modbus/answer_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "sender/ctl/modbus/tcp_sockets.h"
#include "tests/sender/modbus/frames.h"
#include "tests/sender/modbus/modbus_shape.h"

namespace zelta::sender {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every frame carries transaction 0x0102, so each answer can be compared with an expected frame as
// a whole, header included.
Bytes framed(const Bytes& pdu) { return testing_support::framed(0x0102, pdu); }

class AnswerRequest : public ::testing::Test {
 protected:
  // The pair is non-blocking, so reading an answer that was never sent returns at once. If the
  // pair or the context cannot be made, SetUp stops each test.
  AnswerRequest() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) == 0) {
      server_end = OwnedFd(ends[0]);
      client_end = OwnedFd(ends[1]);
    }
    image.install(testing_support::test_shape(), testing_support::test_values());
  }

  void SetUp() override {
    ASSERT_TRUE(context) << "no libmodbus context";
    ASSERT_GE(server_end.get(), 0) << "no socket pair";
  }

  // What the client end reads after `frame` was answered; nothing when the
  // answer was not sent.
  Bytes answered_frame(const Bytes& frame, bool read_only = false) {
    if (!answer_request(context.get(), server_end.get(), image, read_only, frame)) return {};
    // The buffer is one byte over the largest frame, so an answer that is too long shows up as a
    // size mismatch.
    Bytes answer(MODBUS_MAX_ADU_LENGTH + 1);
    const ssize_t got = ::recv(client_end.get(), answer.data(), answer.size(), 0);
    // A failed recv returns -1, for example with EAGAIN when nothing was sent, and leaves the
    // answer empty.
    answer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return answer;
  }
  Bytes answered(const Bytes& pdu, bool read_only = false) { return answered_frame(framed(pdu), read_only); }

  ReplyContext context = new_reply_context();
  OwnedFd server_end;
  OwnedFd client_end;
  ProcessImage image;
};

struct AnswerCase {
  const char* name;
  Bytes request;
  Bytes answer;
};

TEST_F(AnswerRequest, ReadsThePublishedValues) {
  const AnswerCase cases[] = {
      {"coils", {1, 0, 0, 0, 2}, {1, 1, 0x01}},
      {"a coil of 7", {1, 0, 4, 0, 1}, {1, 1, 0x01}},
      {"discrete inputs", {2, 0, 0, 0, 2}, {2, 1, 0x03}},
      {"holding registers", {3, 0, 0, 0, 4}, {3, 8, 0xFF, 0xFE, 0xFF, 0xFF, 0x41, 0x48, 0, 0}},
      {"an INT beyond its range", {3, 0, 10, 0, 1}, {3, 2, 0x7F, 0xFF}},
      {"input registers", {4, 0, 0, 0, 4}, {4, 8, 0x01, 0x2C, 0xBF, 0xC0, 0, 0, 0x05, 0xDC}},
      {"half a pair", {4, 0, 2, 0, 1}, {4, 2, 0, 0}},
      {"the low half of a pair", {4, 0, 2, 0, 2}, {4, 4, 0, 0, 0x05, 0xDC}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answered(c.request), framed(c.answer)) << c.name;
  }
}

// An exception answer is the request's function code with its top bit set plus one code byte: a
// refused function 3 answers 0x83. Code 1 refuses the function, 2 the address and 3 the value.
TEST_F(AnswerRequest, RefusalsAreExceptions) {
  const AnswerCase cases[] = {
      {"a gap", {1, 0, 0, 0, 5}, {0x81, 2}},
      {"discrete inputs beyond the map", {2, 0, 1, 0, 2}, {0x82, 2}},
      {"too many registers", {3, 0, 0, 0, 126}, {0x83, 3}},
      {"an unknown function", {8, 0, 0, 0, 0}, {0x88, 1}},
      {"a function libmodbus would serve", {0x11}, {0x91, 1}},
      {"read and write registers", {23, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0}, {0x97, 1}},
      {"an exception's code", {0x83, 2}, {0x83, 1}},
      {"the highest code", {0xFF, 0, 0, 0, 1}, {0xFF, 1}},
      {"half a pair written", {6, 0, 3, 0, 0}, {0x86, 2}},
      {"a pair written NaN", {16, 0, 2, 0, 2, 4, 0x7F, 0xC0, 0, 0}, {0x90, 3}},
      {"a coil neither on nor off", {5, 0, 4, 0, 0xFF}, {0x85, 3}},
      {"a malformed write", {16, 0, 2, 0, 2, 3, 0, 0, 0}, {0x90, 3}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answered(c.request), framed(c.answer)) << c.name;
  }
  // In read-only mode a write is refused with code 1, while a read is still answered.
  EXPECT_EQ(answered({5, 0, 0, 0xFF, 0}, true), framed({0x85, 1}));
  EXPECT_EQ(answered({3, 0, 0, 0, 1}, true), framed({3, 2, 0xFF, 0xFE}));
}

TEST_F(AnswerRequest, TransactionAndAnyUnitAreRepeated) {
  for (const std::uint8_t unit : {0, 1, 9, 247, 255}) {
    for (const Bytes& pdu : {Bytes{3, 0, 0, 0, 1}, Bytes{8, 0, 0, 0, 0}}) {
      Bytes request = testing_support::framed(0xA55A, pdu);
      // Byte 6 is the unit. Every unit, 0 and 255 included, comes back unchanged along with the
      // first four header bytes. Byte 5 holds the length of what follows it, which here is the
      // whole size minus 6.
      request[6] = unit;
      const Bytes answer = answered_frame(request);
      ASSERT_GE(answer.size(), kFrameHeader) << int(unit);
      EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 4), Bytes(request.begin(), request.begin() + 4)) << int(unit);
      EXPECT_EQ(answer[5], answer.size() - 6) << int(unit);
      EXPECT_EQ(answer[6], unit);
    }
  }
}

TEST_F(AnswerRequest, WritesLandInTheImage) {
  std::vector<std::pair<int, double>> written;
  // Drains any pending writes first, so only the writes made below are compared.
  image.take_written(written);
  written.clear();
  const AnswerCase cases[] = {
      {"a TIME and a pair", {16, 0, 1, 0, 3, 6, 0x00, 0xFA, 0x41, 0x48, 0, 0}, {16, 0, 1, 0, 3}},
      {"a coil", {5, 0, 1, 0xFF, 0}, {5, 0, 1, 0xFF, 0}},
      {"an INT", {6, 0, 0, 0x80, 0}, {6, 0, 0, 0x80, 0}},
      {"coils", {15, 0, 0, 0, 2, 1, 0x02}, {15, 0, 0, 0, 2}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answered(c.request), framed(c.answer)) << c.name;
  }
  image.take_written(written);
  // Writes come out in request order, one pair per variable rather than per register: the
  // three-register request gives two pairs.
  EXPECT_EQ(written, (std::vector<std::pair<int, double>>{{4, 250}, {5, 12.5}, {1, 1}, {3, -32768}, {0, 0}, {1, 1}}));
  // Read back before the next cycle.
  EXPECT_EQ(answered({3, 0, 0, 0, 4}), framed({3, 8, 0x80, 0, 0, 0xFA, 0x41, 0x48, 0, 0}));
}

TEST_F(AnswerRequest, ARefusedWriteSetsNothing) {
  // A refused request, whether it ends in half a pair or is a write in read-only mode, must leave
  // nothing pending.
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  written.clear();
  EXPECT_EQ(answered({16, 0, 1, 0, 2, 4, 0x00, 0xFA, 0x41, 0x48}), framed({0x90, 2}));  // ends in half a pair
  EXPECT_EQ(answered({6, 0, 0, 0, 1}, true), framed({0x86, 1}));
  image.take_written(written);
  EXPECT_TRUE(written.empty());
}

// The program changed between the check and the write: the map still names
// an input the program no longer has.
TEST_F(AnswerRequest, AWriteThatMissesAnInputIsNotAnswered) {
  // Copies the shared test shape, so the fixture's own shape is untouched, and adds a coil-2
  // input, Gone, that the values do not hold.
  auto shape = std::make_shared<ProgramShape>(*testing_support::test_shape());
  shape->map.entries.push_back(
      testing_support::map_entry(IoTable::coil, 2, "Gone", VariableKind::input, IoType::BOOL, 7));
  image.install(shape, testing_support::test_values());
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  written.clear();
  // The write to coils 1 and 2 fails as a whole with code 2, and nothing is written, not even coil
  // 1.
  EXPECT_EQ(answered({15, 0, 1, 0, 2, 1, 0x03}), framed({0x8F, 2}));
  EXPECT_EQ(answered({5, 0, 2, 0xFF, 0}), framed({0x85, 2}));
  image.take_written(written);
  EXPECT_TRUE(written.empty());
}

TEST_F(AnswerRequest, WithoutAProgramEveryAddressIsIllegal) {
  // With no program installed, reads and writes get code 2, but an unknown function still gets
  // code 1.
  image.install(nullptr, {});
  EXPECT_EQ(answered({3, 0, 0, 0, 1}), framed({0x83, 2}));
  EXPECT_EQ(answered({5, 0, 0, 0xFF, 0}), framed({0x85, 2}));
  EXPECT_EQ(answered({7}), framed({0x87, 1}));
}

TEST_F(AnswerRequest, AFullSocketTakesNoAnswer) {
  const Bytes request = framed({3, 0, 0, 0, 4});
  int answers = 0;
  while (answers < 1000000 && answer_request(context.get(), server_end.get(), image, false, request)) ++answers;
  // The failed answer must leave errno at EAGAIN, the non-blocking socket's "would block", after
  // at least one answer was sent.
  EXPECT_EQ(errno, EAGAIN) << answers << " answers";
  EXPECT_GT(answers, 0);
  EXPECT_FALSE(has_room_to_send(server_end.get()));
}

}  // namespace
}  // namespace zelta::sender
