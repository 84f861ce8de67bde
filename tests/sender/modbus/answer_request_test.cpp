// Whole request frames answered from the process image, without sockets.
#include "sender/ctl/modbus/answer_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sender/modbus/frames.h"
#include "tests/sender/modbus/modbus_shape.h"

namespace zelta::sender {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes framed(const Bytes& pdu) { return testing_support::framed(0x0102, pdu); }

Bytes answered(ProcessImage& image, bool read_only, const Bytes& pdu) {
  Bytes answer;
  answer_request(image, read_only, framed(pdu), answer);
  return answer;
}

class AnswerRequest : public ::testing::Test {
 protected:
  AnswerRequest() { image.install(testing_support::test_shape(), testing_support::test_values()); }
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
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answered(image, false, c.request), framed(c.answer)) << c.name;
  }
}

TEST_F(AnswerRequest, RefusalsAreExceptions) {
  const AnswerCase cases[] = {
      {"a gap", {1, 0, 0, 0, 5}, {0x81, 2}},
      {"too many registers", {3, 0, 0, 0, 126}, {0x83, 3}},
      {"an unknown function", {8, 0, 0, 0, 0}, {0x88, 1}},
      {"half a pair written", {6, 0, 3, 0, 0}, {0x86, 2}},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(answered(image, false, c.request), framed(c.answer)) << c.name;
  }
  EXPECT_EQ(answered(image, true, {5, 0, 0, 0xFF, 0}), framed({0x85, 1}));
  EXPECT_EQ(answered(image, true, {3, 0, 0, 0, 1}), framed({3, 2, 0xFF, 0xFE}));
}

TEST_F(AnswerRequest, WritesLandInTheImage) {
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  written.clear();
  EXPECT_EQ(answered(image, false, {16, 0, 1, 0, 3, 6, 0x00, 0xFA, 0x41, 0x48, 0, 0}), framed({16, 0, 1, 0, 3}));
  EXPECT_EQ(answered(image, false, {5, 0, 1, 0xFF, 0}), framed({5, 0, 1, 0xFF, 0}));
  EXPECT_EQ(answered(image, false, {6, 0, 0, 0x80, 0}), framed({6, 0, 0, 0x80, 0}));
  image.take_written(written);
  EXPECT_EQ(written, (std::vector<std::pair<int, double>>{{4, 250}, {5, 12.5}, {1, 1}, {3, -32768}}));
  // Read back before the next cycle.
  EXPECT_EQ(answered(image, false, {3, 0, 0, 0, 4}), framed({3, 8, 0x80, 0, 0, 0xFA, 0x41, 0x48, 0, 0}));
}

TEST_F(AnswerRequest, ARefusedWriteSetsNothing) {
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  written.clear();
  answered(image, false, {16, 0, 1, 0, 2, 4, 0x00, 0xFA, 0x41, 0x48});  // ends in half a pair
  answered(image, true, {6, 0, 0, 0, 1});
  image.take_written(written);
  EXPECT_TRUE(written.empty());
}

TEST(AnswerRequestWithoutProgram, EveryAddressIsIllegal) {
  ProcessImage image;
  EXPECT_EQ(answered(image, false, {3, 0, 0, 0, 1}), framed({0x83, 2}));
  EXPECT_EQ(answered(image, false, {5, 0, 0, 0xFF, 0}), framed({0x85, 2}));
  EXPECT_EQ(answered(image, false, {7}), framed({0x87, 1}));
}

}  // namespace
}  // namespace zelta::sender
