// SPDX-License-Identifier: Apache-2.0
#include "editor/commands/command_template.h"

#include <gtest/gtest.h>

#include "editor/commands/command_words.h"

namespace zelta::editor {
namespace {

// Marks are read left to right: "!.!" is the file name, "!/" and "!\" are the folder followed by
// that separator, and a lone "!" is the stem. So "!!.!!" on /a/b.y7 gives "b", then "b.y7", then
// "b", which makes "bb.y7b".
TEST(CommandTemplate, ExpandsTheThreeMarks) {
  struct Case {
    const char* templ;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"y7comp !.!", "/home/op/pump.y7", "y7comp pump.y7"},
      {"!\\!.h", "/home/op/pump.y7", "/home/op/pump.h"},
      {"!/!.hpp", "/home/op/pump.y7", "/home/op/pump.hpp"},
      {"y7comp -f !", "C:\\work\\motor.y7", "y7comp -f motor"},
      {"cc !.!", "/home/op/makefile", "cc makefile."},  // no extension: the stem and "."
      {"!.!", "/home/op/a.b.y7", "a.b.y7"},
      {"x !/!.!", "pump.y7", "x ./pump.y7"},  // no folder: the current one
      {"x !/!.!", "/pump.y7", "x /pump.y7"},
      {"no marks", "/a/b.y7", "no marks"},
      {"!!.!!", "/a/b.y7", "bb.y7b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expand_command_template(c.templ, c.path), c.expected) << c.templ << " on " << c.path;
  }
}

// Expansion is one pass: text put in for a mark is never scanned again, so the marks inside these
// paths come out as they stand.
TEST(CommandTemplate, TextFromThePathIsNotExpandedAgain) {
  // A folder holding marks would otherwise expand without end or be mangled.
  EXPECT_EQ(expand_command_template("!/!.!", "/tmp/x!/y!.!/p!.y7"), "/tmp/x!/y!.!/p!.y7");
  EXPECT_EQ(expand_command_template("run !", "/tmp/a!b.y7"), "run a!b");
}

// The folder ends at the last '/' or '\', whichever comes later, and only the last dot splits off
// the extension, so "pump.v2.y7" keeps "pump.v2" as its stem.
TEST(CommandTemplate, SplitsAtTheLastSeparatorOfEitherKind) {
  const SchemePathParts parts = split_scheme_path("C:\\work/lib\\pump.v2.y7");
  EXPECT_EQ(parts.folder, "C:\\work/lib");
  EXPECT_EQ(parts.stem, "pump.v2");
  EXPECT_EQ(parts.extension, "y7");
}

// Quotes join the text around a group into one word ("a\"b c\"d" gives "ab cd"), and inside a
// group two quotes in a row make one literal quote.
TEST(CommandWords, SplitsAtBlanksOutsideDoubleQuotes) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"  y7comp \t-d   x.y7 ", {"y7comp", "-d", "x.y7"}},
      {"sh -c \"cd '/a b' && ls\"", {"sh", "-c", "cd '/a b' && ls"}},
      {"a\"b c\"d", {"ab cd"}},
      {"say \"\"\"hi\"\"\"", {"say", "\"hi\""}},  // three quotes are one
      {"say \"a \"\"\"b\"\"\" c\"", {"say", "a \"b\" c"}},
      {"x \"\" y", {"x", "y"}},                                   // an empty group is no word
      {"C:\\bin\\y7comp !\\!.!", {"C:\\bin\\y7comp", "!\\!.!"}},  // backslashes stay
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.words) << c.line;
}

// The result is the index of the word the shell runs as its command string, or the word count when
// there is none, which 99 stands for. Options, an option's argument, a joined "-lc", "--" and a
// launcher are passed over, and a script name ends the search.
TEST(CommandWords, FindsTheWordAShellRunsAsACommand) {
  using Words = std::vector<std::string>;
  struct Case {
    Words words;
    std::size_t command;  // 99: none
  };
  const Case cases[] = {
      {{"/bin/sh", "-c", "echo", "arg0"}, 2},
      {{"bash", "-e", "-o", "pipefail", "-c", "cmd"}, 5},
      {{"bash", "--norc", "-lc", "cmd"}, 3},
      {{"nice", "-n", "5", "dash", "-c", "cmd"}, 5},
      {{"sh", "-c", "--", "cmd"}, 3},
      {{"sh", "script.sh", "-c"}, 99},  // a script file, its own arguments
      {{"sh", "-e"}, 99},
      {{"y7comp", "-c1", "x.y7"}, 99},
      {{"/opt/shell/y7comp", "-c", "x"}, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell_command_word(c.words), c.command == 99 ? c.words.size() : c.command) << c.words[0];
  }
}

TEST(CommandTemplate, APathIsOneWordAndQuotedWhereAShellReadsIt) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* templ;
    const char* path;
    Words words;
  };
  const Case cases[] = {
      {"y7comp -i\"/lib dir\" !.!", "/a b/x y.y7", {"y7comp", "-i/lib dir", "x y.y7"}},
      {"y7comp !/!.!", "/it's/q\"uote.y7", {"y7comp", "/it's/q\"uote.y7"}},
      {"run ./!.!", "/d/-x.y7", {"run", "./-x.y7"}},
      {"sh -c \"y7comp !.!\" !/", "/d/a'b.y7", {"sh", "-c", "y7comp 'a'\\''b.y7'", "/d/"}},
      {"sh -c \"cd '!/' && y7comp '!.!'\"",
       "/it's/x';touch P;'.y7",
       {"sh", "-c", "cd '/it'\\''s/' && y7comp 'x'\\'';touch P;'\\''.y7'"}},
      // A backslash separates folders, so it can be in the folder only.
      {R"(sh -c "echo """!/"""")", R"(/d\$(touch P)`x`"/f.y7)", {"sh", "-c", R"(echo "/d\\\$(touch P)\`x\`\"/")"}},
      {R"(bash -c "echo $'!/!.!'")", R"(/d\e/a'b.y7)", {"bash", "-c", R"(echo $'/d\\e/a\'b.y7')"}},
      {"sh -c \"echo # !\"", "/d/a\ntouch P.y7", {"sh", "-c", "echo # a touch P"}},
      {"sh -c \"echo $(ls '!')\"", "/d/a'b.y7", {"sh", "-c", "echo $(ls 'a'\\''b')"}},
  };
  for (const Case& c : cases) EXPECT_EQ(expand_command_words(c.templ, c.path), c.words) << c.templ;
}

}  // namespace
}  // namespace zelta::editor
