// SPDX-License-Identifier: Apache-2.0
// The library as a host loads it, in a process without a widget application:
// the exports work on the model, and no window can be made.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/shared_library.h"
#include "scope/model/osc_file.h"
#include "scope/model/sg2_format.h"
#include "scope/scope_api.h"
#include "scope/window/create_window.h"
#include "tests/core/temp_dir.h"

namespace zelta::scope {
namespace {

// Keeps every stop text in order, so a test can check how many messages were given and what each
// said.
class RecordedMessages : public Messages {
 public:
  void stop(QWidget*, const QString& text) override { texts.push_back(text.toStdString()); }
  std::vector<std::string> texts;
};

// With no widget application, the window is refused with exactly one message: the vector
// comparison also rules out a second call.
TEST(WindowCreation, WithoutAnApplicationTellsTheUserAndGivesNull) {
  Oscillograph model;
  RecordedMessages messages;
  EXPECT_EQ(create_scope_window(model, nullptr, messages), nullptr);
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Не удалось создать окно осциллографа"});
}

// Unlike the host's helper, a missing export fails the test by name, though null is still
// returned.
template <typename F>
F bind(platform::LibraryHandle library, const char* name) {
  auto f = reinterpret_cast<F>(platform::library_export(library, name));
  EXPECT_NE(f, nullptr) << name;
  return f;
}

TEST(Exports, ASessionRecordedThroughTheLibrary) {
  testing_support::TempDir dir;
  platform::LibraryHandle library = platform::open_library(SCOPE_LIBRARY);
  ASSERT_NE(library, nullptr);
  // The library shares the process's missing application, so creating a window through the export
  // also gives null.
  EXPECT_EQ(bind<decltype(&CreateWindowHandle)>(library, "CreateWindowHandle")(nullptr), nullptr);

  Configuration configuration;
  configuration.entries = {{"Level", "REAL", 0, 10, 48, 1}, {"Run", "BOOL", 0, 0, 32, 1}};
  // The file name is empty, so the session records to the scheme's default signal file, pump.sg2.
  // The block length of 32 splits the 40 steps into blocks of 32 and 8.
  configuration.recording = {1, "", "", 32};
  configuration.dirty = true;
  ASSERT_TRUE(save_configuration("pump.osc", configuration));

  bind<decltype(&SaveLoadHandle)>(library, "SaveLoadHandle")(0, "pump.y7");
  EXPECT_EQ(bind<decltype(&SetListSizeHandle)>(library, "SetListSizeHandle")(2), 2);
  bind<decltype(&SetListItemHandle)>(library, "SetListItemHandle")(0, "Level", "REAL");
  bind<decltype(&SetListItemHandle)>(library, "SetListItemHandle")(1, "Run", "BOOL");
  bind<decltype(&BeginHandle)>(library, "BeginHandle")(1 / 0.055);
  const auto value = bind<decltype(&NewValueNameHandle)>(library, "NewValueNameHandle");
  for (int s = 0; s < 40; ++s) {
    // A listed channel name returns 1, and the unlisted "Nothing" below returns 0.
    EXPECT_EQ(value("Level", s / 4.0), 1);
    value("Run", s % 2 ? -1 : 0);
    bind<decltype(&NextStepHandle)>(library, "NextStepHandle")();
  }
  EXPECT_EQ(value("Nothing", 1), 0);
  bind<decltype(&EndHandle)>(library, "EndHandle")();
  EXPECT_EQ(bind<decltype(&RedrawHandle)>(library, "RedrawHandle")(), 0);
  bind<decltype(&SaveLoadHandle)>(library, "SaveLoadHandle")(1, "pump.y7");

  std::string bytes;
  ASSERT_TRUE(platform::read_regular_file("pump.sg2", bytes));  // the default signal file
  sg2::File file;
  sg2::ReadError error;
  ASSERT_TRUE(sg2::read_file(bytes, file, error)) << error.what;
  EXPECT_EQ(file.steps.size(), 40u);
  // Byte 2 of a step follows Level's two-byte sample and holds Run's bit. Step 39 is odd, so Run
  // was -1 and the bit reads 1.
  EXPECT_EQ(file.steps[39][2], 1);
  platform::close_library(library);
}

}  // namespace
}  // namespace zelta::scope
