// SPDX-License-Identifier: Apache-2.0
#include "editor/document/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/temp_dir.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::RecordedMessages;
using testing_support::TempDir;

TEST(EditorConfig, ReadsSectionsWithOddHeadersAndKeepsValuesAsWritten) {
  const Config c = parse_config(
      "before any header\n"
      "[ Run_Exe ]\n"
      "Compile = y7comp !.!\n"
      "no equals sign\n"
      "Send=y7send a=b\r\n"
      "[DBG_DLL]   trailing text\n"
      "lumo.so\n"
      "\n"
      "[ip_addr]\n"
      "10.0.0.1 fast\n"
      "[ DebugY7 ]\n"
      "Script = %s.y7\n"
      "LASTIP=10.0.0.1\n"
      "lastdll=Runa.so\n"
      "other=1\n"
      "[ LibPath ]\n"
      "/opt/lib one\n"
      "lib2");
  // Lines before the first header and a RUN_EXE line without '=' are skipped; a line splits at its
  // first '=', keeping the spaces around it, and the "\r" is dropped.
  EXPECT_EQ(c.program_names, (std::vector<std::string>{"Compile ", "Send"}));
  EXPECT_EQ(c.program_commands, (std::vector<std::string>{" y7comp !.!", "y7send a=b"}));
  // A header is found whatever its case, the spaces in its brackets or text after them; in DBG_DLL
  // each line is an entry, so the blank line gives "".
  EXPECT_EQ(c.debug_modules, (std::vector<std::string>{"lumo.so", ""}));
  EXPECT_EQ(c.recent_parameters, std::vector<std::string>{"10.0.0.1 fast"});
  // DebugY7 keys match in any case and keep the value after '=' as written; the unknown key
  // "other" is dropped.
  EXPECT_EQ(c.script, " %s.y7");
  EXPECT_EQ(c.last_parameters, "10.0.0.1");
  EXPECT_EQ(c.last_module, "Runa.so");
  // The last line is read without a closing newline, and spaces inside a path are kept.
  EXPECT_EQ(c.library_paths, (std::vector<std::string>{"/opt/lib one", "lib2"}));
}

TEST(EditorConfig, WritesEverySectionAndReadsItBack) {
  Config c;
  c.program_names = {"Compile "};
  c.program_commands = {" y7comp !.!"};
  c.debug_modules = {"lumo.so", "runa.so"};
  c.recent_parameters = {"newest", "older"};
  c.script = "s.y7";
  c.last_parameters = "newest";
  c.last_module = "runa.so";
  c.library_paths = {"/lib/a", ""};
  const std::string text = config_text(c);
  // Headers are written in upper case and in this order, a program as name '=' command with no
  // spaces added, and an empty library path as an empty line.
  EXPECT_EQ(text,
            "[RUN_EXE]\nCompile = y7comp !.!\n[DBG_DLL]\nlumo.so\nruna.so\n[IP_ADDR]\nnewest\nolder\n"
            "[DEBUGY7]\nScript=s.y7\nLastIP=newest\nLastDLL=runa.so\n[LIBPATH]\n/lib/a\n\n");
  EXPECT_EQ(parse_config(text), c);
  EXPECT_EQ(parse_config(config_text(Config{})), Config{});

  // A remembered parameter goes first, ahead of those already held.
  remember_parameters(c, "newer still");
  EXPECT_NE(config_text(c).find("[IP_ADDR]\nnewer still\nnewest\nolder\n"), std::string::npos);
}

TEST(EditorConfig, LanguageIsKeptOnlyWhenSet) {
  // The value is trimmed and lower-cased, blank lines skipped and the last line wins, so "en", "",
  // "ru" gives "ru"; an empty section keeps "".
  const struct {
    const char* text;
    const char* language;
  } cases[] = {
      {"[LIBPATH]\nlib\n", ""},
      {"[LIBPATH]\nlib\n[language]\nen\n", "en"},
      {"[ Language ]\r\n EN \r\n", "en"},
      {"[LANGUAGE]\nen\n\nru\n[LIBPATH]\nlib\n", "ru"},
      {"[LANGUAGE]\n", ""},
  };
  for (const auto& c : cases) {
    const Config config = parse_config(c.text);
    EXPECT_EQ(config.language, c.language) << c.text;
    EXPECT_EQ(parse_config(config_text(config)), config) << c.text;
  }
  Config c;
  c.library_paths = {"lib"};
  // The section is written only when a language is set, and then after LIBPATH.
  EXPECT_EQ(config_text(c).find("[LANGUAGE]"), std::string::npos);
  c.language = "en";
  EXPECT_NE(config_text(c).find("[LIBPATH]\nlib\n[LANGUAGE]\nen\n"), std::string::npos);
}

TEST(EditorConfig, WhereItIsReadAndWritten) {
  TempDir dir;
  const ConfigPlaces places{(dir.path() / "prog").string(), (dir.path() / "user" / "zelta").string()};
  std::filesystem::create_directories(places.program_directory);
  RecordedMessages messages;

  // Neither place: the warning and the defaults.
  EXPECT_EQ(read_config(places, messages), Config{});
  // With no file in either place, one information message and the defaults.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "ВНИМАНИЕ!\nОтсутствует конфигурационный файл \"Zelta.cfg\".\nБудут использоваться значения по умолчанию!");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::information);

  // Written to the program directory, read from there.
  Config c;
  c.library_paths = {"from program"};
  ASSERT_TRUE(write_config(c, places));
  EXPECT_TRUE(std::filesystem::exists(places.program_directory + "/Zelta.cfg"));
  EXPECT_EQ(read_config(places, messages).library_paths, c.library_paths);

  // A file in the user's directory wins, and is where changes go back to.
  std::filesystem::create_directories(places.user_directory);
  std::ofstream(places.user_directory + "/Zelta.cfg") << "[libpath]\nfrom user\n";
  EXPECT_EQ(read_config(places, messages).library_paths, std::vector<std::string>{"from user"});
  c.library_paths = {"changed"};
  ASSERT_TRUE(write_config(c, places));
  EXPECT_EQ(read_config(places, messages).library_paths, std::vector<std::string>{"changed"});
  // Only the first read, with no file anywhere, showed the warning.
  EXPECT_EQ(messages.shown.size(), 1u);

  // A program directory that cannot take the file: the user's directory.
  const ConfigPlaces nowhere{(dir.path() / "no" / "such").string(), (dir.path() / "other").string()};
  // The program directory does not exist, so the file goes to the user's directory, which is
  // created for it.
  ASSERT_TRUE(write_config(c, nowhere));
  EXPECT_TRUE(std::filesystem::exists(nowhere.user_directory + "/Zelta.cfg"));
}

// The programs' Zelta.cfg: beside them in a build tree, in the package's
// folder once installed; beside them when neither has it, so a new file
// goes there.
TEST(EditorConfig, ProgramsFindTheirConfigurationBesideThemOrInThePackage) {
  TempDir dir;
  const std::filesystem::path bin = dir.path() / "bin";
  const std::filesystem::path package = dir.path() / "lib" / "zelta";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(package);
  EXPECT_EQ(config_places(bin.string()).program_directory, bin.string());
  std::ofstream(package / "Zelta.cfg") << "[LIBPATH]\n/lib\n";
  // The package folder is lib/zelta under the bin folder's parent, used when only it holds the
  // file.
  EXPECT_EQ(config_places(bin.string()).program_directory, package.string());
  std::ofstream(bin / "Zelta.cfg") << "[LIBPATH]\n/beside\n";
  // A file beside the programs wins over the package's.
  EXPECT_EQ(config_places(bin.string()).program_directory, bin.string());
  EXPECT_EQ(config_places(bin.string()).user_directory, user_config_directory());
}

TEST(EditorConfig, UserDirectoryFollowsTheEnvironment) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_xdg ? old_xdg : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // A set XDG_CONFIG_HOME gives its zelta subfolder.
  EXPECT_EQ(user_config_directory(), "/cfg/zelta");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  // An empty XDG_CONFIG_HOME falls back to HOME's .config; HOME is given a value if it had none.
  EXPECT_EQ(user_config_directory(), std::string(std::getenv("HOME")) + "/.config/zelta");
  // The program directory is where this test program lives.
  const ConfigPlaces places = default_config_places();
  EXPECT_EQ(places.program_directory, std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(places.user_directory, user_config_directory());
  // XDG_CONFIG_HOME is put back as it was, unset if it had been unset, so later tests see the same
  // environment.
  if (old_xdg) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace zelta::editor
