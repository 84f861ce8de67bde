// SPDX-License-Identifier: Apache-2.0
// Which language a window program chooses, and how --lang leaves its
// command line.
#include "translations/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelta::translations {
namespace {

// Each case lists the five sources in the order the failure message prints them (option, config,
// lc_all, lc_messages, lang). The first source that is not empty decides, even when a later one
// disagrees. With no source at all the choice is Russian. Only text that reads as English gives
// English: "en", "en_US", "en_GB.UTF-8" and "en@quot" do, while "eng" does not. "de_DE", "C",
// "POSIX" and "C.UTF-8" still decide, and they give Russian.
TEST(ChosenLanguage, FirstPlaceThatSaysSomethingWins) {
  const struct {
    LanguageSources sources;
    Language expected;
  } cases[] = {
      {{}, Language::russian},
      {{"en", "", "", "", ""}, Language::english},
      {{"ru", "en", "en_US.UTF-8", "", ""}, Language::russian},
      {{"", "en", "ru_RU.UTF-8", "", ""}, Language::english},
      {{"", "ru", "", "", "en_GB.UTF-8"}, Language::russian},
      {{"", "", "en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8"}, Language::english},
      {{"", "", "", "en_US", "ru_RU.UTF-8"}, Language::english},
      {{"", "", "", "", "en_GB.UTF-8"}, Language::english},
      {{"", "", "", "", "en@quot"}, Language::english},
      {{"", "", "", "", "en"}, Language::english},
      // No translation, C and POSIX: Russian, even with English further on.
      {{"", "", "", "de_DE.UTF-8", "en_US.UTF-8"}, Language::russian},
      {{"", "", "C", "", "en_US.UTF-8"}, Language::russian},
      {{"", "", "", "", "POSIX"}, Language::russian},
      {{"", "", "", "", "C.UTF-8"}, Language::russian},
      {{"", "", "", "", "eng"}, Language::russian},
  };
  for (const auto& c : cases) {
    const LanguageSources& s = c.sources;
    // The message joins the five sources with "|", so a failing case can be told apart from the
    // rest of the table.
    EXPECT_EQ(chosen_language(s), c.expected)
        << s.option << "|" << s.config << "|" << s.lc_all << "|" << s.lc_messages << "|" << s.lang;
  }
}

// Both "--lang VALUE" and "--lang=VALUE" leave the argument vector, and the words after them shift
// down. This happens even when ok is false: for an unknown language ("de"), an empty value or a
// missing value. "--language" is a different word and stays where it is.
TEST(LanguageOption, TakenOutOfTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::string value;
    std::vector<std::string> left;
  } cases[] = {
      {{"zelta"}, true, "", {"zelta"}},
      {{"zelta", "a.y7"}, true, "", {"zelta", "a.y7"}},
      {{"zelta", "--lang", "en", "a.y7"}, true, "en", {"zelta", "a.y7"}},
      {{"zelta", "a.y7", "--lang=ru"}, true, "ru", {"zelta", "a.y7"}},
      {{"zelta", "--lang", "de"}, false, "de", {"zelta"}},
      {{"zelta", "--lang="}, false, "", {"zelta"}},
      {{"zelta", "--lang"}, false, "", {"zelta"}},
      {{"zelta", "--language", "en"}, true, "", {"zelta", "--language", "en"}},
  };
  for (const auto& c : cases) {
    // argv holds pointers into these strings, so the vector must stay the same size while argv is
    // in use.
    std::vector<std::string> storage = c.args;
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    // Like a real main's argv, the list ends with a null. The check below shows it moves to the
    // new argc.
    argv.push_back(nullptr);
    int argc = static_cast<int>(c.args.size());
    const LanguageOption option = take_language_option(argc, argv.data());
    // Each case is tagged in the output by its last argument.
    EXPECT_EQ(option.ok, c.ok) << c.args.back();
    EXPECT_EQ(option.value, c.value) << c.args.back();
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + argc), c.left) << c.args.back();
    EXPECT_EQ(argv[argc], nullptr);
  }
}

}  // namespace
}  // namespace zelta::translations
