// runa.so as a host sees it: loaded at run time, bound by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scheme_dir.h"

namespace zelta::runa {
namespace {

class RunaPlugin : public testing::SchemeDir {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("ZELTA_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "ZELTA_BIN_DIR is not set";
    library_ = ::dlopen((std::string(bin) + "/runa.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    bind(get_name, "ShP_GetName");
    bind(get_version, "ShP_GetVersion");
    bind(start, "ShP_Start");
    bind(step, "ShP_Step");
    bind(load_shema, "ShP_LoadShema");
    bind(set_input, "ShP_SetInput");
    bind(get_input, "ShP_GetInput");
    bind(get_output, "ShP_GetOutput");
    bind(get_tempo, "ShP_GetTempo");
    bind(get_value, "ShP_GetValue");
    bind(get_y7_file, "ShP_GetY7File");
    bind(get_step, "ShP_GetStep");
    bind(stop, "ShP_Stop");
    bind(func, "ShP_Func");
  }

  void TearDown() override {
    if (stop) stop();
    if (library_) ::dlclose(library_);
  }

  template <typename Function>
  void bind(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(::dlsym(library_, name));
    ASSERT_NE(function, nullptr) << name;
  }

  // pump: Run follows Start, Held is a temp between them.
  void save_pump() {
    SchemeBuilder s("pump");
    s.output("Run", "BOOL", 10, 2, s.temp("Held", "BOOL", s.input("Start", "BOOL", 0, 2)));
    save(s, "pump.y7");
  }

  std::string text(int (*getter)(int, char*), int index) {
    char buffer[256] = "untouched";
    const int result = getter(index, buffer);
    return result == 0 ? buffer : "[" + std::to_string(result) + "]";
  }

  const char* (*get_name)() = nullptr;
  const char* (*get_version)() = nullptr;
  int (*start)(const char*) = nullptr;
  int (*step)() = nullptr;
  int (*load_shema)(const char*) = nullptr;
  int (*set_input)(int, const char*) = nullptr;
  int (*get_input)(int, char*) = nullptr;
  int (*get_output)(int, char*) = nullptr;
  int (*get_tempo)(int, char*) = nullptr;
  double (*get_value)(const char*) = nullptr;
  int (*get_y7_file)(char*) = nullptr;
  double (*get_step)() = nullptr;
  int (*stop)() = nullptr;
  int (*func)() = nullptr;

 private:
  void* library_ = nullptr;
};

TEST_F(RunaPlugin, NamesItselfAndItsVersion) {
  const std::string name = get_name();
  const std::string banner = "RUNA - Симулятор FBD\n";
  ASSERT_EQ(name.substr(0, banner.size()), banner);
  EXPECT_GT(name.size(), banner.size());  // a maker line follows
  EXPECT_STREQ(get_version(), "v1.5.4");
}

TEST_F(RunaPlugin, BeforeStartThereIsNoSimulation) {
  char buffer[256];
  EXPECT_EQ(func(), -1);
  EXPECT_EQ(step(), -1);
  EXPECT_EQ(load_shema("pump.y7"), -1);
  EXPECT_EQ(set_input(0, "1"), -1);
  EXPECT_EQ(get_input(0, buffer), -1);
  EXPECT_EQ(get_output(0, buffer), -1);
  EXPECT_EQ(get_tempo(0, buffer), -1);
  EXPECT_EQ(get_y7_file(buffer), -1);
  EXPECT_EQ(get_value("Run"), -1.0);
  EXPECT_EQ(get_step(), -1.0);
  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(stop(), 0);
}

TEST_F(RunaPlugin, AfterStartNothingIsLoadedYet) {
  char buffer[256];
  ASSERT_EQ(start("extra parameters"), 0);
  EXPECT_EQ(func(), 0);
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(set_input(0, "1"), 1);
  EXPECT_EQ(get_input(0, buffer), 1);
  EXPECT_EQ(get_y7_file(buffer), 1);
  EXPECT_EQ(get_value("Run"), 1.0);
  EXPECT_EQ(get_step(), 0.0);
  EXPECT_EQ(load_shema("pump"), 1);
  EXPECT_EQ(load_shema("absent.y7"), 5);
}

TEST_F(RunaPlugin, RunsAStimulusFileThroughTheInterface) {
  save_pump();
  write_text("pump.vis", "pump\nperiod = 0.05\n0:\nStart = 1\n2:\nStart = 0\n");
  ASSERT_EQ(start(""), 0);
  ASSERT_EQ(load_shema("pump.vis"), 0);
  EXPECT_DOUBLE_EQ(get_step(), 0.05);
  char file[256];
  ASSERT_EQ(get_y7_file(file), 0);
  EXPECT_STREQ(file, "pump.Y7");
  EXPECT_EQ(text(get_input, 0), "TRUE");

  ASSERT_EQ(step(), 0);
  EXPECT_EQ(text(get_output, 0), "TRUE");
  EXPECT_EQ(text(get_tempo, 0), "TRUE");
  EXPECT_EQ(get_value("Run"), 1.0);
  ASSERT_EQ(step(), 0);
  EXPECT_EQ(text(get_output, 0), "FALSE");
  EXPECT_EQ(get_value("Run"), 0.0);

  EXPECT_EQ(set_input(0, "maybe"), 3);
  EXPECT_EQ(set_input(0, "TRUE"), 0);
  ASSERT_EQ(step(), 0);
  EXPECT_EQ(text(get_output, 0), "TRUE");
  EXPECT_EQ(text(get_input, 1), "[2]");
  EXPECT_EQ(text(get_output, -1), "[2]");
  EXPECT_EQ(text(get_tempo, 1), "[2]");

  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(func(), -1);
  EXPECT_EQ(stop(), 0);
}

TEST_F(RunaPlugin, StartDiscardsTheSimulationItHeld) {
  save_pump();
  ASSERT_EQ(start(""), 0);
  ASSERT_EQ(load_shema("pump.y7"), 0);
  EXPECT_DOUBLE_EQ(get_step(), 0.01);
  ASSERT_EQ(start(""), 0);
  EXPECT_EQ(step(), 1);
}

}  // namespace
}  // namespace zelta::runa
