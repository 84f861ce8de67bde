// SPDX-License-Identifier: Apache-2.0
// The claims of examples/README.md and the README's walk-throughs on the
// bundled examples, each run as a user runs it, in a copy of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/compiler/cxx_build.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

namespace fs = std::filesystem;
using testing_support::bin_dir;
using testing_support::build_cxx;
using testing_support::check_headers;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::TempDir;

class Examples : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path source = fs::path(std::getenv("ZELTA_SOURCE_DIR")) / "examples";
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".y7" || extension == ".vis") fs::copy_file(entry.path(), entry.path().filename());
    }
  }

  static ProgramRun run(const std::string& command) { return run_program(bin_dir() + "/" + command + " 2>&1"); }

  static std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir dir_;
};

// One row of the table in examples/README.md.
struct Claim {
  const char* scheme;
  bool lumo_runs;
  bool runa_runs;
  const char* y7comp_says;  // the error line, or "" when it writes the header
  const char* header;       // the header it writes, when it does
  bool header_builds;       // alone, with the reference run-time
};

const Claim kClaims[] = {
    {"pumpctl", true, true, "ERROR 4: Function place is bad run", "", false},
    {"pump_station", true, true, "", "pump_sta.hpp", false},
    {"blinker", true, true, "ERROR 4: Function place is bad toggle", "", false},
    {"mixer", true, true, "", "mixer.hpp", true},
    {"motor", false, true, "ERROR 3: Can't open file SR.Y7 7", "", false},
};

TEST_F(Examples, EachRunsWhereTheTableSays) {
  for (const Claim& claim : kClaims) {
    const std::string scheme = claim.scheme;
    const ProgramRun lumo = run("y7sim -p lumo -n 3 " + scheme);
    EXPECT_EQ(lumo.exit_code, claim.lumo_runs ? 0 : 1) << scheme << ":\n" << lumo.out;
    if (!claim.lumo_runs) {
      EXPECT_NE(lumo.out.find("Код ошибки 5\ny7sim: lumo cannot run the function block SR; runa can"),
                std::string::npos)
          << lumo.out;
    }
    const ProgramRun runa = run("y7sim -p runa -n 3 " + scheme + ".y7");
    EXPECT_EQ(runa.exit_code, claim.runa_runs ? 0 : 1) << scheme << ":\n" << runa.out;
  }
}

TEST_F(Examples, Y7compDoesWhatTheTableSays) {
  for (const Claim& claim : kClaims) {
    const std::string scheme = claim.scheme;
    const ProgramRun compiled = run("y7comp " + scheme);
    const bool refused = *claim.y7comp_says != '\0';
    EXPECT_EQ(compiled.exit_code, refused ? 1 : 0) << scheme << ":\n" << compiled.out;
    if (refused) {
      EXPECT_NE(compiled.out.find(std::string("\n") + claim.y7comp_says + "\n"), std::string::npos) << compiled.out;
      continue;
    }
    ASSERT_TRUE(fs::exists(claim.header)) << scheme;
    const ProgramRun built = check_headers({claim.header});
    EXPECT_EQ(built.exit_code == 0, claim.header_builds) << scheme << ":\n" << built.out;
  }
  // pump_station's header needs the one of its block type, which is refused.
  EXPECT_NE(read_text("pump_sta.hpp").find("#include \"pumpctl.hpp\"\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("pumpctl.hpp"));
}

// The README's walk-through of a compiled scheme: mixer.hpp in a program.
TEST_F(Examples, ACompiledSchemeRunsInAProgram) {
  ASSERT_EQ(run("y7comp mixer").exit_code, 0);
  std::ofstream("main.cpp")
      << "#include <cstdio>\n"
         "#include \"mixer.hpp\"\n"
         "int main() {\n"
         "  MIXER m;\n"
         "  m.flowa = 30;\n"
         "  m.flowb = 70;\n"
         "  m.step();\n"
         "  std::printf(\"%g %g %g %d\\n\", double(m.total), double(m.sharea), double(m.larger),\n"
         "              m.outofband != 0);\n"
         "}\n";
  const ProgramRun built = build_cxx("-I. main.cpp -o mixer_main");
  ASSERT_EQ(built.exit_code, 0) << built.out;
  EXPECT_EQ(run_program("./mixer_main").out, "100 30 70 1\n");
}

// The other commands the READMEs give for the examples work as written.
TEST_F(Examples, TheReadmeCommandsRun) {
  for (const char* command : {"y7dump -l pump_station", "y7sim -n 5 -s Level=1.5 -s Enable=1 pump_station",
                              "y7sim -n 5 -s Level=0.5 -s Enable=1 pump_station", "y7dump -b -o add2.y7 ADD2",
                              "y7sim -p runa -x simclock -n 45 motor.vis"}) {
    const ProgramRun result = run(command);
    EXPECT_EQ(result.exit_code, 0) << command << ":\n" << result.out;
  }
}

}  // namespace
}  // namespace zelta
