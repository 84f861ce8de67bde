// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/process_image.h"

#include <gtest/gtest.h>

namespace zelta::sender {
namespace {

// Each name becomes a BOOL input at its position in the list, which is the index that writes are
// reported under.
std::shared_ptr<const ProgramShape> shape_of(std::vector<std::string> inputs) {
  auto shape = std::make_shared<ProgramShape>();
  for (std::string& name : inputs) shape->inputs.push_back({std::move(name), "BOOL", IoType::BOOL});
  return shape;
}

// Input values all 0; the other three published parts are empty.
PublishedValues zeros(std::size_t inputs) { return {std::vector<double>(inputs), {}, {}, {}}; }

// Drains the writes waiting for the cycle as (input index, value) pairs; a second call right after
// returns none.
std::vector<std::pair<int, double>> taken(ProcessImage& image) {
  std::vector<std::pair<int, double>> written;
  image.take_written(written);
  return written;
}

std::vector<double> published_inputs(const ProcessImage& image) {
  std::vector<double> inputs;
  image.read([&](const ProgramShape*, const PublishedValues& values) { inputs = values.inputs; });
  return inputs;
}

TEST(ProcessImage, WritesReachTheCycleOnceAndShowAtOnce) {
  ProcessImage image;
  EXPECT_FALSE(image.write_input("A", 1)) << "no program runs";
  image.install(shape_of({"A", "B"}), zeros(2));
  EXPECT_TRUE(image.write_input("B", 1));
  // An unknown name is refused rather than queued.
  EXPECT_FALSE(image.write_input("C", 1));
  EXPECT_EQ(published_inputs(image), (std::vector<double>{0, 1})) << "read back before the next cycle";
  EXPECT_EQ(taken(image), (std::vector<std::pair<int, double>>{{1, 1}}));
  EXPECT_TRUE(taken(image).empty());
}

TEST(ProcessImage, SeveralInputsAreWrittenTogetherOrNotAtAll) {
  ProcessImage image;
  image.install(shape_of({"A", "B"}), zeros(2));
  // One unknown name refuses the whole set, so A is not queued either.
  EXPECT_FALSE(image.write_inputs({{"A", 1}, {"C", 1}}));
  EXPECT_TRUE(taken(image).empty());
  EXPECT_TRUE(image.write_inputs({{"A", 1}, {"B", 1}}));
  EXPECT_EQ(taken(image), (std::vector<std::pair<int, double>>{{0, 1}, {1, 1}}));
}

// What clients wrote holds across a new version of the program, matched by
// name.
TEST(ProcessImage, WrittenInputsComeOverToANewProgramByName) {
  ProcessImage image;
  image.install(shape_of({"A", "B"}), zeros(2));
  ASSERT_TRUE(image.write_input("B", 1));
  // Drained first, so the pair seen below can only come from the new install.
  taken(image);
  image.install(shape_of({"X", "B"}), zeros(2));
  // B's write comes over to the new shape by name, under its index there, while A's place goes to
  // X.
  EXPECT_EQ(taken(image), (std::vector<std::pair<int, double>>{{1, 1}}));
  EXPECT_EQ(published_inputs(image), (std::vector<double>{0, 1}));
}

// A cycle that ran before it took a write does not publish the old value
// over it.
TEST(ProcessImage, APublishDoesNotHideAWriteNotYetTaken) {
  ProcessImage image;
  image.install(shape_of({"A"}), zeros(1));
  ASSERT_TRUE(image.write_input("A", 1));
  PublishedValues cycle = zeros(1);
  // The cycle still holds A as 0, yet the pending 1 stays published.
  image.publish(cycle);
  EXPECT_EQ(published_inputs(image), std::vector<double>{1});
}

}  // namespace
}  // namespace zelta::sender
