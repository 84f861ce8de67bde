// SPDX-License-Identifier: Apache-2.0
// bxewin --translate as a user runs it, and the schemes it writes simulated by
// y7sim with runa through stimulus files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

using testing_support::bin_dir;
using testing_support::run_program;

class Translated : public testing::Test {
 protected:
  static void write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Translates an algorithm with the outputs Y and the given inputs.
  static void translate(const std::string& inputs, const std::string& program) {
    write("alg.a1", "input:\n " + inputs + "\noutput:\n y\ntemp:\nprogram:\n " + program + "\n");
    const auto run = run_program("'" + bin_dir() + "/bxewin' --translate alg.a1 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.out;
  }

  // Runs the stimulus blocks (each "step:" followed by assignments) and
  // returns the values of column `name` from step 1 on.
  static std::vector<double> simulate(const std::string& blocks, int steps, const std::string& name = "Y") {
    write("alg.vis", "alg\nperiod = 0.01\n0:\n" + blocks);
    const auto run = run_program("'" + bin_dir() + "/y7sim' -p runa --values -n " + std::to_string(steps) + " alg.vis");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> header = split(line);
    const auto column = std::find(header.begin(), header.end(), name) - header.begin();
    std::vector<double> values;
    std::getline(lines, line);  // the values as loaded
    while (std::getline(lines, line)) values.push_back(std::stod(split(line).at(static_cast<std::size_t>(column))));
    return values;
  }

  static std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
  }

  // 1 for true, 0 for false, whatever number the simulator gives true.
  static std::vector<int> truth(const std::vector<double>& values) {
    std::vector<int> bits;
    for (const double v : values) bits.push_back(v != 0 ? 1 : 0);
    return bits;
  }

 private:
  testing_support::TempDir dir_;
};

TEST_F(Translated, AndOrFollowsItsTruthTable) {
  translate("a,b,c", "y=a&b+c");
  std::string blocks;
  std::vector<int> expected;
  for (int row = 0; row < 8; ++row) {
    const int a = row >> 2 & 1, b = row >> 1 & 1, c = row & 1;
    blocks += std::to_string(row + 1) + ":\na=" + std::to_string(a) + "\nb=" + std::to_string(b) +
              "\nc=" + std::to_string(c) + "\n";
    expected.push_back((a && b) || c);
  }
  EXPECT_EQ(truth(simulate(blocks, 8)), expected);
}

TEST_F(Translated, AnInvertedGroupInvertsItsWholeValue) {
  translate("a,b,c", "y=!(a+!b)&c");
  std::string blocks;
  std::vector<int> expected;
  for (int row = 0; row < 8; ++row) {
    const int a = row >> 2 & 1, b = row >> 1 & 1, c = row & 1;
    blocks += std::to_string(row + 1) + ":\na=" + std::to_string(a) + "\nb=" + std::to_string(b) +
              "\nc=" + std::to_string(c) + "\n";
    expected.push_back(!(a || !b) && c);
  }
  EXPECT_EQ(truth(simulate(blocks, 8)), expected);
}

TEST_F(Translated, AStageChainLatchesAndReleases) {
  translate("a,b,c", "y=a->b=>c");
  // Z1 = a | (b & Z1), R1 = Z1 & b; Z2 = R1 | (c & Z2), y = Z2 & c.
  const std::string blocks =
      "1:\nb=1\nc=1\n"  // b and c alone: the first stage was never reached
      "2:\na=1\n"       // a: every stage holds at once
      "3:\na=0\n"       // held by b and c
      "4:\nc=0\n"       // c drops: y drops, the stage of b holds
      "5:\nc=1\n"       // c again: y again
      "6:\nb=0\n"       // the last stage holds on its own condition
      "7:\nc=0\n"       // c drops: everything is released
      "8:\nc=1\n"       // c alone does not bring it back
      "9:\nb=1\n"       // nor b and c
      "10:\na=1\n";     // only a starts the chain again
  EXPECT_EQ(truth(simulate(blocks, 10)), (std::vector<int>{0, 1, 1, 0, 1, 1, 0, 0, 0, 1}));
}

TEST_F(Translated, AnAnalogInputIsComparedWithItsThresholdInput) {
  translate("p=2.5", "y=p");
  EXPECT_EQ(truth(simulate("1:\np_u=2.5\np=2.4\n2:\np=2.5\n3:\np=7\n4:\np_u=8\n", 4)), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Translated, ATimerInputDelaysByItsPreset) {
  translate("a,t1", "y=a&t1");
  // A preset of one hour never elapses in a run of a few steps...
  const std::string hour = "360000000";  // TIME ticks of 10 us
  EXPECT_EQ(truth(simulate("1:\nt1_u=" + hour + "\na=1\n", 4)), (std::vector<int>{0, 0, 0, 0}));
  // ...a preset of zero has elapsed as soon as a is on, and a off resets it.
  EXPECT_EQ(truth(simulate("1:\nt1_u=0\n2:\na=1\n4:\na=0\n", 4)), (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(Translated, DumpShowsTheNamesAndCountsOfTheRules) {
  translate("a,t1,p=2", "y=a&t1->p=>!a");
  const auto dump = run_program("'" + bin_dir() + "/y7dump' alg.y7");
  ASSERT_EQ(dump.exit_code, 0) << dump.out;
  for (const char* name :
       {"T1_u", "P_u", "tmp_A", "tmp_T1", "tmp_P", "tmp_Y", "ton_0", "tmp_e0_b0_d0", "tmp_e0_b0", "tmp_e0_b1_d0",
        "tmp_e0_b1", "e0_Z1", "tmp_bl_0", "tmp_e0_b2_d0", "tmp_e0_b2", "e0_Z2", "tmp_bl_1"}) {
    EXPECT_NE(dump.out.find(name), std::string::npos) << name << "\n" << dump.out;
  }
  EXPECT_EQ(dump.out.find("e0_Z3"), std::string::npos);
  EXPECT_EQ(dump.out.find("ton_1"), std::string::npos);
  EXPECT_NE(dump.out.find("status 0"), std::string::npos);
}

TEST_F(Translated, TheConveyorExampleLatchesWarnsAndWatchesItsLevel) {
  const char* source = std::getenv("ZELTA_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::filesystem::copy_file(std::string(source) + "/examples/conveyor.a1", "alg.a1");
  const auto run = run_program("'" + bin_dir() + "/bxewin' --translate alg.a1 2>&1");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // No delay: START latches the belt, a low level stops it for a while,
  // STOP ends the run.
  const std::string blocks =
      "1:\ntstart_u=0\nlevel_u=2.5\nlevel=3\nstart=1\n2:\nstart=0\n4:\nlevel=1\n5:\nlevel=3\n6:\nstop=1\n7:\nstop=0\n";
  EXPECT_EQ(truth(simulate(blocks, 7, "BELT")), (std::vector<int>{1, 1, 1, 0, 1, 0, 0}));
  EXPECT_EQ(truth(simulate(blocks, 7, "HORN")), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  // A preset of an hour: the horn sounds and the belt waits.
  const std::string waiting = "1:\ntstart_u=360000000\nlevel_u=2.5\nlevel=3\nstart=1\n2:\nstart=0\n4:\nstop=1\n";
  EXPECT_EQ(truth(simulate(waiting, 4, "HORN")), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(truth(simulate(waiting, 4, "BELT")), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TranslateCommand, WritesIntoTheFolderAndPrintsThePath) {
  testing_support::TempDir dir;
  std::ofstream("plant.a1") << "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n";
  std::filesystem::create_directory("out");
  const auto run = run_program("'" + bin_dir() + "/bxewin' --translate plant.a1 -o out 2>&1");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "out/plant.y7\n");
  EXPECT_TRUE(std::filesystem::exists("out/plant.y7"));
  const auto here = run_program("'" + bin_dir() + "/bxewin' --translate plant.a1 2>/dev/null");
  EXPECT_EQ(here.out, "plant.y7\n");
  EXPECT_TRUE(std::filesystem::exists("plant.y7"));
  std::filesystem::create_directory("joined");
  const auto joined = run_program("'" + bin_dir() + "/bxewin' --translate -ojoined plant.a1 2>&1");
  EXPECT_EQ(joined.out, "joined/plant.y7\n");
  const auto nowhere = run_program("'" + bin_dir() + "/bxewin' --translate plant.a1 -o missing 2>&1");
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.out.find("missing/plant.y7"), std::string::npos) << nowhere.out;
}

TEST(TranslateCommand, PrintsTheBoxesOfAReaderErrorAndFails) {
  testing_support::TempDir dir;
  std::ofstream("bad.a1") << "input:\n a\noutput:\n y\nprogram:\n y=a\n";
  const auto run = run_program("'" + bin_dir() + "/bxewin' --translate bad.a1 2>&1 >/dev/null");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "ERROR\nОШИБКА 1: block TEMP is absent !\nError\nSyntax Error\n");
  EXPECT_FALSE(std::filesystem::exists("bad.y7"));
  const auto missing = run_program("'" + bin_dir() + "/bxewin' --translate nothing.a1 2>&1");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "Error\nSyntax Error\n");
  for (const char* line : {"", " -x bad.a1", " bad.a1 other.a1", " bad.a1 -o"}) {
    const auto usage = run_program("'" + bin_dir() + "/bxewin' --translate" + line + " 2>&1");
    EXPECT_EQ(usage.exit_code, 2) << line;
    EXPECT_EQ(usage.out, "usage: bxewin --translate FILE.a1 [-o DIR]\n") << line;
  }
}

TEST(TranslateCommand, WarnsOfAnUndrivenTargetAndStillWrites) {
  testing_support::TempDir dir;
  std::ofstream("stage.a1") << "input:\n a,b\noutput:\n y\ntemp:\nprogram:\n y=a->b\n";
  const auto errors = run_program("'" + bin_dir() + "/bxewin' --translate stage.a1 2>&1 >/dev/null");
  EXPECT_EQ(errors.exit_code, 0);
  EXPECT_EQ(errors.out.rfind("Warning\nY:", 0), 0u) << errors.out;
  EXPECT_TRUE(std::filesystem::exists("stage.y7"));
}

TEST(TranslateCommand, RefusesAnAlgorithmTheFileCannotHoldAndKeepsTheOldScheme) {
  testing_support::TempDir dir;
  const std::string name(32741, 'A');
  std::ofstream("big.a1") << "input:\n " << name << "\noutput:\n y\ntemp:\nprogram:\n y=" << name << "\n";
  std::ofstream("big.y7") << "old";
  const auto run = run_program("'" + bin_dir() + "/bxewin' --translate big.a1 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Error\nАлгоритм не помещается в схему\n");
  std::ifstream kept("big.y7");
  const std::string text{std::istreambuf_iterator<char>(kept), {}};
  EXPECT_TRUE(text == "old") << text.size() << " bytes";
}

TEST(TranslateCommand, RefusesParenthesesNestedTooDeep) {
  testing_support::TempDir dir;
  std::ofstream("deep.a1") << "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=" << std::string(40000, '(') << "a"
                           << std::string(40000, ')') << "\n";
  const auto run = run_program("'" + bin_dir() + "/bxewin' --translate deep.a1 2>&1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Error\nSyntax Error\n");
  EXPECT_FALSE(std::filesystem::exists("deep.y7"));
}

}  // namespace
}  // namespace zelta::bxe
