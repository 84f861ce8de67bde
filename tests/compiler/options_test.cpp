// SPDX-License-Identifier: Apache-2.0
#include "compiler/options.h"

#include <gtest/gtest.h>

#include "compiler/include_list.h"

namespace zelta::compiler {
namespace {

TEST(Options, ReadsSettingsAndTheFileName) {
  CompilerOptions options;
  // An empty Failure means success. Both -I and -i add a path, a bare -i adds an empty one, and
  // -c7 and -c are accepted.
  ASSERT_FALSE(parse_arguments({"-d", "-Ilib", "motor.y7", "-f", "-ilib", "-c7", "-c", "-i"}, options));
  EXPECT_TRUE(options.debug);
  EXPECT_TRUE(options.full_names);
  EXPECT_EQ(options.include_paths, (std::vector<std::string>{"lib", "lib", ""}));
  EXPECT_EQ(options.file_name, "motor.y7");
  EXPECT_FALSE(options.locals);
  // The same options object is reused; the name may have no extension.
  ASSERT_FALSE(parse_arguments({"-O", "motor"}, options));
  EXPECT_TRUE(options.locals);
}

TEST(Options, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> arguments;
    unsigned code;
  } cases[] = {
      {{"-x", "motor"}, kErrorBadOption},
      {{"motor", "-"}, kErrorBadOption},
      {{"-D", "motor"}, kErrorBadOption},
      {{"-F", "motor"}, kErrorBadOption},
      {{"-C1", "motor"}, kErrorBadOption},
      {{"-dd", "motor"}, kErrorBadOption},
      {{"-o", "motor"}, kErrorBadOption},
      {{"-O2", "motor"}, kErrorBadOption},
      {{"motor", "pump"}, kErrorBadCommandLine},
      {{"motor", "pump", "-x"}, kErrorBadCommandLine},  // left to right: the second name comes first
      {{"-d"}, kErrorBadCommandLine},
  };
  // Each case gets fresh options, and its first argument labels any failure.
  for (const Case& c : cases) {
    CompilerOptions options;
    const Failure failure = parse_arguments(c.arguments, options);
    // The "-d" case fails because no file name is given at all.
    ASSERT_TRUE(failure) << c.arguments[0];
    EXPECT_EQ(failure->code, c.code) << c.arguments[0];
  }
}

TEST(Options, LoadNameLosesOnlyTheY7Extension) {
  EXPECT_EQ(scheme_load_name("motor.y7"), "motor");
  EXPECT_EQ(scheme_load_name("MOTOR.Y7"), "MOTOR");
  EXPECT_EQ(scheme_load_name("motor"), "motor");
  // Only the last .y7 goes, matched without regard to case; any other extension stays.
  EXPECT_EQ(scheme_load_name("motor.y8"), "motor.y8");
  EXPECT_EQ(scheme_load_name("lib/a.y7.y7"), "lib/a.y7");
}

TEST(IncludeList, OptionsThenPlcstdThenInclude) {
  // PLCSTD is kept whole, not split at semicolons, and "/PLC" is appended to the whole INCLUDE
  // value.
  EXPECT_EQ(build_include_list({"a", "b"}, "std;more", "c:/x;d:/y"),
            (std::vector<std::string>{"a", "b", "std;more", "c:/x;d:/y/PLC"}));
  EXPECT_EQ(build_include_list({}, std::nullopt, std::nullopt), std::vector<std::string>{});
  // An empty INCLUDE still adds "/PLC", while an unset one adds nothing.
  EXPECT_EQ(build_include_list({}, std::nullopt, ""), std::vector<std::string>{"/PLC"});
}

}  // namespace
}  // namespace zelta::compiler
