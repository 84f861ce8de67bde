// SPDX-License-Identifier: Apache-2.0
// The README's walk-through of y7ctl and y7send, run as written there with the
// sample controller file: every command's output must be the one the README
// shows. Only the port differs: y7ctl takes a free one (--port 0) and y7send is
// pointed at it (--port N), so that the test never meets another on 1973.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/background_program.h"

namespace zelta {
namespace {

namespace fs = std::filesystem;
using testing_support::BackgroundProgram;
using testing_support::bin_dir;
using testing_support::run_program;
using testing_support::TempDir;

constexpr char kUsualPort[] = ":1973,";

// One "$ command" of the README and the lines it shows after it.
struct Step {
  std::string command;
  std::vector<std::string> output;
};

// The steps of the indented blocks of the sections whose headings begin with
// one of `sections`, in the README's order.
std::vector<Step> walk_through(const fs::path& readme, const std::vector<std::string>& sections) {
  std::ifstream in(readme);
  std::vector<Step> steps;
  bool inside = false;
  bool in_transcript = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      inside = false;
      for (const std::string& heading : sections) inside = inside || line.starts_with(heading);
      in_transcript = false;
      continue;
    }
    if (!inside) continue;
    if (line.starts_with("    $ ")) {
      steps.push_back({line.substr(6), {}});
      in_transcript = true;
    } else if (in_transcript && (line.starts_with("    ") || line.empty())) {
      steps.back().output.push_back(line.empty() ? line : line.substr(4));
    } else {
      in_transcript = false;
    }
  }
  // A blank line ends a block as well as separating lines inside one.
  for (Step& step : steps) {
    while (!step.output.empty() && step.output.back().empty()) step.output.pop_back();
  }
  return steps;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string with_port_after(const std::string& command, const std::string& program, const std::string& port) {
  return program + " --port " + port + command.substr(program.size());
}

TEST(ReadmeWalkThrough, Y7ctlAndY7sendPrintWhatTheReadmeShows) {
  const fs::path source = std::getenv("ZELTA_SOURCE_DIR");
  const std::vector<Step> steps = walk_through(source / "README.md", {"### y7ctl:", "### y7send:"});
  ASSERT_GE(steps.size(), 4u) << "the walk-through is missing";
  TempDir folder;
  const std::string environment = "export PATH=" + bin_dir() + ":\"$PATH\" EX=" + (source / "examples").string() + "; ";

  std::unique_ptr<BackgroundProgram> controller;
  const Step* controller_step = nullptr;
  std::string port;
  for (const Step& step : steps) {
    if (step.command.starts_with("y7ctl ") && !step.command.starts_with("y7ctl --map ")) {
      // It runs for the rest of the walk-through; its lines are compared at the end.
      ASSERT_EQ(controller, nullptr) << "one controller";
      const std::string command = with_port_after(step.command, "y7ctl", "0");
      controller = std::make_unique<BackgroundProgram>(
          std::vector<std::string>{"/bin/sh", "-c", environment + "exec " + command});
      const std::string banner = controller->read_line();
      const std::size_t colon = banner.rfind(':');
      const std::size_t comma = banner.find(',', colon == std::string::npos ? 0 : colon);
      ASSERT_TRUE(colon != std::string::npos && comma != std::string::npos) << banner;
      port = banner.substr(colon + 1, comma - colon - 1);
      ASSERT_FALSE(step.output.empty());
      EXPECT_EQ(banner.substr(0, colon) + kUsualPort + banner.substr(comma + 1), step.output[0]);
      controller_step = &step;
      continue;
    }
    const std::string command =
        step.command.starts_with("y7send ") ? with_port_after(step.command, "y7send", port) : step.command;
    const auto run = run_program(environment + command + " 2>&1");
    EXPECT_EQ(run.exit_code, 0) << step.command;
    EXPECT_EQ(lines_of(run.out), step.output) << step.command;
  }
  ASSERT_NE(controller, nullptr) << "the walk-through starts y7ctl";
  controller->stop();
  std::vector<std::string> printed;
  for (std::string line; !(line = controller->read_line()).empty();) printed.push_back(line);
  EXPECT_EQ(printed, std::vector<std::string>(controller_step->output.begin() + 1, controller_step->output.end()));
}

}  // namespace
}  // namespace zelta
