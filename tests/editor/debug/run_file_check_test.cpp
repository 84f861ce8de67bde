// SPDX-License-Identifier: Apache-2.0
// Which schemes a script names, as basra reads its scheme statements.
#include "editor/debug/run_file_check.h"

#include <gtest/gtest.h>

namespace zelta::editor {
namespace {

using Names = std::vector<std::string>;

TEST(ScriptSchemeNames, ReadsEachSchemeStatementAsBasraDoes) {
  struct Case {
    const char* text;
    Names names;
  } cases[] = {
      {"scheme \"pump\", 0.1\n", {"pump"}},
      {"SCHEME 0.5\r\n", {"run.scr"}},  // without a file: the script's own name
      {"rem scheme \"a\", 1\nscheme \"b\", 1\n", {"b"}},
      {"#!/opt/scheme/basra\nprint 1\n", {}},  // the interpreter line is a comment
      {"if x = 1 then scheme \"a\", 1\nscheme \"b\", 2\n", {"a", "b"}},
      {"print \"open\nscheme \"c\", 1\n", {"c"}},  // an unclosed string spoils only its line
      {"print \"schemes\"; scheme_a\n", {}},
      {"scheme \"cut", {}},
      {"scheme \"open\nscheme 1\n", {"run.scr"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(script_scheme_names(c.text, "run.scr"), c.names) << c.text;
}

}  // namespace
}  // namespace zelta::editor
