// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/controller_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "controller_folder.h"

namespace zelta::sender {
namespace {

using testing::ControllerFolder;
using testing::counter_and_timer;
using testing::kSampleSection;
using testing::write_mox_ini;

// Waits for the condition, generously: the scan cycle runs on real time.
template <class Condition>
bool eventually(Condition condition) {
  // The 20 s limit only matters when something goes wrong: a condition that holds returns at the
  // first 2 ms poll that sees it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look after the deadline, so a condition that became true during the final sleep still
  // counts.
  return condition();
}

class ControllerRuntimeTest : public ControllerFolder {
 protected:
  void start() {
    RuntimeOptions options;
    options.folder = folder_;
    // Only the controller's own folder is searched for block types, so a scheme using a type not
    // saved there cannot load.
    options.type_folders = {folder_};
    // 2'000'000 ns is a 2 ms period, which status() reports as period_us 2000.
    options.cycle.period_ns = 2'000'000;
    // Each report line is appended under mutex_, and reported() reads the vector under the same
    // lock, so polling it from the test never overlaps an append.
    runtime_ = std::make_unique<ControllerRuntime>(options, [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      reports_.push_back(line);
    });
    runtime_->start();
  }

  // An empty result becomes "(none)" rather than an index error. This lets an eventually() wait
  // for an output such as Running that only a later version of the program has.
  std::string value(const std::string& name) const {
    const std::vector<ItemValue> found = runtime_->values({name});
    return found.empty() ? "(none)" : found[0].text;
  }

  // Reports match only as whole, exact lines.
  bool reported(const std::string& line) {
    std::lock_guard lock(mutex_);
    return std::find(reports_.begin(), reports_.end(), line) != reports_.end();
  }

  // Waits until the cycle has run at least twice more, so that a forced value
  // has been seen by a whole cycle.
  void let_cycles_run() {
    // One cycle may already be under way when the value is forced, so waiting for two more
    // guarantees one whole cycle saw it. For example, with cycles at 10 this waits for 12.
    const std::uint64_t now = runtime_->status().cycles;
    ASSERT_TRUE(eventually([&] { return runtime_->status().cycles >= now + 2; }));
  }

  // Each round holds Pulse TRUE and then FALSE for whole cycles, so the CTU sees exactly one
  // rising edge per round.
  void pulse(int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(runtime_->force("Pulse", "TRUE"), ForceResult::ok);
      let_cycles_run();
      ASSERT_EQ(runtime_->force("Pulse", "FALSE"), ForceResult::ok);
      let_cycles_run();
    }
  }

  // Each test starts with the sample MOX.INI; a test that needs none removes it before start().
  void SetUp() override { write_mox_ini(folder_, kSampleSection); }
  // runtime_ exists only once start() has run, so a test that failed earlier has nothing to stop.
  void TearDown() override {
    if (runtime_) runtime_->stop();
  }

  std::unique_ptr<ControllerRuntime> runtime_;
  std::mutex mutex_;
  std::vector<std::string> reports_;
};

TEST_F(ControllerRuntimeTest, RunsTheProgramWithItsTimersOnRealTime) {
  save(counter_and_timer("plant"), "plant.y7");
  start();
  // A counted cycle means the program named in MOX.INI has loaded and run.
  ASSERT_TRUE(eventually([&] { return runtime_->status().cycles > 0; }));
  EXPECT_TRUE(reported("program plant.y7 loaded (version 1)"));
  const ControllerStatus status = runtime_->status();
  EXPECT_EQ(status.state, ProgramState::running);
  EXPECT_EQ(status.program, "plant.y7");
  EXPECT_EQ(status.period_us, 2000u);

  EXPECT_EQ(runtime_->force("Start", "TRUE"), ForceResult::ok);
  const auto forced = std::chrono::steady_clock::now();
  ASSERT_TRUE(eventually([&] { return value("Late") == "TRUE"; }));
  // The time is measured from after force() returned, so it can only be longer than the timer's
  // own time, never shorter.
  EXPECT_GE(std::chrono::steady_clock::now() - forced, std::chrono::milliseconds(50)) << "PT is T#50ms";

  // Three edges against PV 3: CV reaches 3, so Q (Reached) is TRUE.
  pulse(3);
  EXPECT_EQ(value("Total"), "3");
  EXPECT_EQ(value("Reached"), "TRUE");

  // Only inputs of the program can be forced. "Nothing" is no item at all and "Late" is an output,
  // and both are refused as unknown_input.
  const std::pair<const char*, ForceResult> refusals[] = {{"Nothing", ForceResult::unknown_input},
                                                          {"Late", ForceResult::unknown_input}};
  for (const auto& [name, result] : refusals) EXPECT_EQ(runtime_->force(name, "TRUE"), result) << name;
  // "12:00" is no BOOL text, so the value is refused although the input exists.
  EXPECT_EQ(runtime_->force("Start", "12:00"), ForceResult::bad_value);
}

TEST_F(ControllerRuntimeTest, AllValuesComeInTableOrder) {
  save(counter_and_timer("plant"), "plant.y7");
  start();
  ASSERT_TRUE(eventually([&] { return runtime_->status().cycles > 0; }));
  std::vector<std::string> seen;
  // An empty list of names asks for every item. The expected order follows both the MOX.INI lines
  // and the order the builder added the items.
  for (const ItemValue& item : runtime_->values({})) seen.push_back(item.name + ":" + item.type + "=" + item.text);
  EXPECT_EQ(seen, (std::vector<std::string>{"Pulse:BOOL=FALSE", "Start:BOOL=FALSE", "Reached:BOOL=FALSE", "Total:INT=0",
                                            "Late:BOOL=FALSE"}));
}

// Block 0 is the CTU (Q, CV), block 1 the TON (Q, ET).
TEST_F(ControllerRuntimeTest, BlockPinsArePublishedWithTheItems) {
  save(counter_and_timer("plant"), "plant.y7");
  start();
  ASSERT_TRUE(eventually([&] { return runtime_->status().cycles > 0; }));
  // Every call reads fresh pin values, so a wait sees later cycles. An out-of-range pin gives
  // "(none)", which fails the comparison instead of indexing past the end.
  const auto pin = [&](std::size_t block, std::size_t index) {
    const std::vector<std::vector<PinValue>> blocks = runtime_->pin_values();
    if (block >= blocks.size() || index >= blocks[block].size()) return std::string("(none)");
    return blocks[block][index].type + "=" + blocks[block][index].text;
  };
  const std::vector<std::vector<PinValue>> first = runtime_->pin_values();
  // Two blocks, each with two output pins: CTU has Q and CV, TON has Q and ET.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(first[0].size(), 2u);
  ASSERT_EQ(first[1].size(), 2u);
  EXPECT_EQ(pin(0, 1), "INT=0");
  EXPECT_EQ(pin(1, 0), "BOOL=FALSE");
  EXPECT_EQ(pin(1, 1), "TIME=T#0.000s");

  // After two edges CV is 2, below PV 3, so Q stays FALSE; the third edge brings CV to 3 and Q to
  // TRUE.
  pulse(2);
  EXPECT_EQ(pin(0, 1), "INT=2");
  EXPECT_EQ(pin(0, 0), "BOOL=FALSE");
  pulse(1);
  EXPECT_EQ(pin(0, 1), "INT=3");
  EXPECT_EQ(pin(0, 0), "BOOL=TRUE") << "PV is 3";

  EXPECT_EQ(runtime_->force("Start", "TRUE"), ForceResult::ok);
  ASSERT_TRUE(eventually([&] { return pin(1, 0) == "BOOL=TRUE"; }));
  EXPECT_EQ(value("Late"), "TRUE");
  // ET stops rising at PT, so it reads 0.050 s however long the test waited.
  EXPECT_EQ(pin(1, 1), "TIME=T#0.050s") << "ET stops at PT";
}

TEST_F(ControllerRuntimeTest, ANewVersionTakesOverTheCountAndABrokenOneIsRefused) {
  save(counter_and_timer("plant", "3"), "plant.y7");
  start();
  pulse(2);
  ASSERT_EQ(value("Total"), "2");

  // Version 2 raises PV to 5 and adds the output Running. The file is rewritten first, and only
  // then is the runtime told about it.
  save(counter_and_timer("plant", "5", true), "plant.y7");
  runtime_->file_written("plant.y7");
  // Running only exists in version 2, and value() gives "(none)" until the new program's values
  // are published.
  ASSERT_TRUE(eventually([&] { return runtime_->status().version == 2 && value("Running") == "FALSE"; }));
  EXPECT_TRUE(reported("program plant.y7 replaced (version 2)"));
  // CV carried over from version 1; it was not reset to 0.
  EXPECT_EQ(value("Total"), "2");
  pulse(1);
  EXPECT_EQ(value("Total"), "3");
  // 3 is below the new PV of 5.
  EXPECT_EQ(value("Reached"), "FALSE") << "PV is 5 in version 2";

  // The file is overwritten directly with text that is no scheme.
  std::ofstream(folder_ + "/plant.y7", std::ios::binary) << "no scheme";
  runtime_->file_written("plant.y7");
  // This is the first refused load in this test, so the count goes from 0 to 1.
  ASSERT_TRUE(eventually([&] { return runtime_->status().load_errors == 1; }));
  const ControllerStatus status = runtime_->status();
  EXPECT_EQ(status.version, 2u);
  EXPECT_NE(status.last_error.find("plant.y7 cannot be loaded"), std::string::npos) << status.last_error;
  pulse(1);
  // 2 + 1 + 1 = 4: version 2 kept counting after the refusal.
  EXPECT_EQ(value("Total"), "4") << "version 2 still runs";
}

// Only a file the program is made of, with other content than before, makes
// a new version.
TEST_F(ControllerRuntimeTest, FilesThatDoNotChangeTheProgramChangeNothing) {
  save(counter_and_timer("plant"), "plant.y7");
  start();
  ASSERT_TRUE(eventually([&] { return runtime_->status().cycles > 0; }));
  // other.y7 is not named by MOX.INI, so its broken content is never loaded: load_errors stays 0.
  std::ofstream(folder_ + "/other.y7", std::ios::binary) << "no scheme";
  runtime_->file_written("other.y7");
  runtime_->file_written("notes.txt");
  runtime_->file_written("MOX.INI");   // as it was
  runtime_->file_written("plant.y7");  // as it was
  // Two changes of the map after them in the loader's queue: once both are
  // done, everything before has been looked at.
  write_mox_ini(folder_, "[a_user]\n on=plant.y7\n kdi_Pulse=coil:3\n");
  runtime_->file_written("MOX.INI");
  // The first change of the map is the first new version, 2. Had an earlier notice made a version,
  // this change would already have been version 3.
  ASSERT_TRUE(eventually([&] { return runtime_->status().version == 2; }));
  write_mox_ini(folder_, "[a_user]\n on=plant.y7\n kdi_Pulse=coil:4\n");
  runtime_->file_written("MOX.INI");
  ASSERT_TRUE(eventually([&] { return runtime_->status().version == 3; }));
  // A refused load of any of the files noticed before would have raised this count.
  EXPECT_EQ(runtime_->status().load_errors, 0u);
  // Version 4 would appear only if one of the unchanged files had made a version.
  EXPECT_FALSE(reported("program plant.y7 replaced (version 4)"));
}

TEST_F(ControllerRuntimeTest, StoppingHoldsOutputsAtZeroUntilStarted) {
  save(counter_and_timer("plant"), "plant.y7");
  start();
  ASSERT_EQ(runtime_->force("Start", "TRUE"), ForceResult::ok);
  ASSERT_TRUE(eventually([&] { return value("Late") == "TRUE"; }));
  pulse(1);

  // While stopped, outputs read 0/FALSE even though the counter holds 1 and Start is still forced
  // TRUE.
  runtime_->run(false);
  ASSERT_TRUE(eventually([&] { return value("Late") == "FALSE" && value("Total") == "0"; }));
  EXPECT_EQ(runtime_->status().state, ProgramState::stopped);
  EXPECT_TRUE(reported("program stopped, outputs at 0/FALSE"));

  // Start is still forced TRUE, so Late can rise again without another force.
  runtime_->run(true);
  ASSERT_TRUE(eventually([&] { return value("Late") == "TRUE"; }));
  EXPECT_EQ(value("Total"), "1") << "the counter kept its count";

  // After stop() the values can still be read; TearDown calls stop() again afterwards.
  runtime_->stop();
  EXPECT_EQ(value("Late"), "FALSE") << "a controller that ends leaves its outputs at 0";
}

TEST_F(ControllerRuntimeTest, AProgramThatArrivesLaterRuns) {
  // SetUp has just written MOX.INI, so it is removed here to start with no program at all.
  std::filesystem::remove(folder_ + "/MOX.INI");
  start();
  // Checked at once, without waiting for any cycle.
  EXPECT_EQ(runtime_->status().state, ProgramState::no_program);
  EXPECT_EQ(runtime_->force("Start", "TRUE"), ForceResult::no_program);
  EXPECT_TRUE(runtime_->values({}).empty());

  save(counter_and_timer("plant"), "plant.y7");
  // This notice alone makes no program: version 1 below shows that the load after the MOX.INI
  // notice is the first one.
  runtime_->file_written("plant.y7");  // MOX.INI does not name it yet
  write_mox_ini(folder_, kSampleSection);
  runtime_->file_written("MOX.INI");
  ASSERT_TRUE(eventually([&] { return runtime_->status().state == ProgramState::running; }));
  EXPECT_EQ(runtime_->status().version, 1u);
}

}  // namespace
}  // namespace zelta::sender
