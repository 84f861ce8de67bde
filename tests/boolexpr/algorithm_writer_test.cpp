// Writing algorithm files, and reading back what was written.
#include "boolexpr/model/algorithm_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/display_line.h"
#include "platform/atomic_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

Algorithm read(const std::string& text) {
  Algorithm algorithm;
  EXPECT_TRUE(read_algorithm(text, algorithm).ok) << text;
  return algorithm;
}

TEST(Writer, WritesSectionsItemsAndThresholdsOtherThanOne) {
  const Algorithm algorithm = read(
      "input:\n a, p=2.5 ,t1\noutput:\n y\ntemp:\n v\nprogram:\n y = a*!(p+v) => a&!t1\n v=!!a\n");
  EXPECT_EQ(algorithm_text(algorithm),
            "input:\n A\n P=2.5000\n T1\noutput:\n Y\ntemp:\n V\nprogram:\n Y=A&!(P+V)=>A&!T1\n V=!!A\n");
}

class RoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, WrittenAndReadBackGivesTheSameAlgorithm) {
  const std::string text = std::string("input:\n a,b,c,t1,p=0.125\noutput:\n y,z\ntemp:\n v\nprogram:\n") + GetParam() + "\n";
  const Algorithm first = read(text);
  const Algorithm second = read(algorithm_text(first));
  EXPECT_EQ(second, first);
  EXPECT_EQ(algorithm_text(second), algorithm_text(first));
}

INSTANTIATE_TEST_SUITE_P(Programs, RoundTrip,
                         testing::Values("y=a&b+c", "y=!a&!!b", "y=!(a+b)&c", "y=!(!a+!(b&!c))",
                                         "y=!((a))+b", "y=a->b=>c", "y=!a->!(b+c)=>!c&v",
                                         "y=a&t1", "y=a&!t1=>p", "v=a*b\n z=v+!'A'&#1F",
                                         "y=(a+b)&!(c)->a&-1"));

TEST(Writer, WritesTheFileAtomicallyAndReplacesTheOldOne) {
  testing_support::TempDir dir;
  const Algorithm algorithm = read("input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n");
  ASSERT_TRUE(platform::write_file_atomically("x.a1", "old") == platform::WriteStatus::ok);
  ASSERT_TRUE(write_algorithm_file("x.a1", algorithm));
  Algorithm again;
  ASSERT_TRUE(read_algorithm_file("x.a1", again).ok);
  EXPECT_EQ(again, algorithm);
  EXPECT_FALSE(write_algorithm_file("missing-folder/x.a1", algorithm));
  // Nothing is left behind by the failed write or by the good one.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace zelta::bxe
