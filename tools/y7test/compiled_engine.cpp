// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/compiled_engine.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "compiler/transliteration.h"
#include "core/scheme.h"
#include "platform/atomic_file.h"
#include "platform/command_interpreter.h"
#include "platform/file_lookup.h"
#include "platform/package_file.h"
#include "platform/program_path.h"

namespace zelta::y7test {

namespace {

namespace fs = std::filesystem;
using platform::shell_word;

// status stays -1 when popen fails or the child does not exit normally; text holds standard error
// too, because run_in appends 2>&1.
struct Output {
  int status = -1;
  std::string text;  // standard output and error
};

// Runs COMMAND through the shell after a cd into FOLDER. Only FOLDER is quoted here, so callers
// quote the words of COMMAND themselves. All output is read to end of file before pclose, so the
// child never blocks on a full pipe.
Output run_in(const std::string& folder, const std::string& command) {
  Output output;
  std::FILE* pipe = ::popen(("cd " + shell_word(folder) + " && " + command + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.text.append(chunk, n);
  const int status = ::pclose(pipe);
  // A child killed by a signal reports -1, which every caller treats as a failure because it is
  // not 0.
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// y7comp's error line ("ERROR 4: ..."), else its last line.
std::string error_line(const std::string& text) {
  // The first line that starts with ERROR wins at once; failing that, the last non-empty line is
  // returned, and empty text gives an empty string.
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("ERROR", 0) == 0) return line;
    if (!line.empty()) last = line;
  }
  return last;
}

// Keeps references to the toolchain and target, so it must not outlive them. compiled_ remembers
// every file already handed to y7comp in this run, so a type used by several schemes is compiled
// once.
class Compilation {
 public:
  Compilation(const Toolchain& tools, const Target& target) : tools_(tools), target_(target) {}

  // Compiles FILE after every block type beside it that it uses; false after
  // saying which one y7comp refused.
  bool compile_tree(const std::string& file, std::string& refusal) {
    // The file is marked before its types are visited, so a type that leads back to a file still
    // in progress returns true instead of recursing forever.
    if (!compiled_.insert(file).second) return true;
    Scheme scheme;
    construct(scheme, file);
    for (const BlockRec& block : scheme.blocks) {
      const std::string type = scheme.name(block.type);
      const std::string header = compiler::include_file_name(type, false);
      // A type whose header already sits in the run-time folder is a run-time block and needs no
      // compiling.
      if (fs::exists(fs::path(tools_.runtime) / header)) continue;
      // Otherwise it looks beside the scheme for the lower-cased type name plus .y7, matched
      // ignoring case. When no such file exists the type is left to y7comp.
      const std::string beside =
          platform::find_file_ignoring_case((fs::path(target_.folder) / compiler::lower_case(type)).string() + ".y7");
      // A refusal deep in the tree stops every caller above it, and REFUSAL keeps the words of the
      // file that was refused.
      if (fs::exists(beside) && !compile_tree(beside, refusal)) return false;
    }
    // y7comp runs in the work folder, where the harness build later finds the generated header
    // through -I. The scheme's folder and the block library are its include paths.
    const Output output = run_in(target_.work_folder, shell_word(tools_.y7comp) + " -i" + shell_word(target_.folder) +
                                                          " -i" + shell_word(tools_.library) + " " + shell_word(file));
    if (output.status == 0) return true;
    refusal = "y7comp refuses " + fs::path(file).filename().string() + ": " + error_line(output.text);
    return false;
  }

 private:
  const Toolchain& tools_;
  const Target& target_;
  std::set<std::string> compiled_;
};

// The program reads commands: R (a fresh object), I INDEX VALUE (an input),
// P (show the items), S MS (the clock at MS, one step, show the items); it
// shows a line of the step's result and every watched item.
std::string harness_source(const Target& target, const Plan& plan) {
  // sh_clock_ms returns y7test_now, which each S command sets, so the run-time reads the script's
  // clock instead of wall time.
  std::ostringstream source;
  source << "#define SH_PLC_OWN_CLOCK\n#include <cstdint>\n"
            "static std::uint32_t y7test_now;\n"
            "std::uint32_t sh_clock_ms() { return y7test_now; }\n"
         << "#include \"" << compiler::header_file_name(target.class_name, false) << "\"\n"
         << "#include <cstdio>\n#include <memory>\n"
         << "static void show(int ok, const " << target.class_name << "& m) {\n  std::printf(\"%d\", ok);\n";
  // Watched items are printed with %a so read_runs gets each double back exactly. They are printed
  // in plan.watched order, which is the order that PlannedCheck::watched indexes.
  for (const Item& item : plan.watched) {
    source << "  std::printf(\" %a\", static_cast<double>(m." << compiler::converted_identifier(item.name) << "));\n";
  }
  // Any command before the first R makes the program exit with 2, which run_compiled reports as a
  // failed program.
  source << "  std::printf(\"\\n\");\n}\n"
         << "int main() {\n  std::unique_ptr<" << target.class_name << "> m;\n  char c;\n"
         << "  while (std::scanf(\" %c\", &c) == 1) {\n"
         << "    if (c == 'R') m = std::make_unique<" << target.class_name << ">();\n"
         << "    if (!m) return 2;\n"
         << "    if (c == 'P') show(1, *m);\n"
         << "    if (c == 'S' && std::scanf(\"%u\", &y7test_now) == 1) show(m->step(), *m);\n"
         << "    int i = 0;\n    double v = 0;\n"
         << "    if (c == 'I' && std::scanf(\"%d %la\", &i, &v) == 2) {\n      switch (i) {\n";
  // Case numbers are positions in plan.inputs. make_plan fills plan.inputs in table order, so they
  // equal the index that InputSetting::input carries.
  for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
    source << "        case " << i << ": m->" << compiler::converted_identifier(plan.inputs[i].name)
           << " = v; break;\n";
  }
  source << "      }\n    }\n  }\n  std::fflush(stdout);\n}\n";
  return source.str();
}

// The steps of every case in the harness's commands.
std::string harness_script(const Target& target, const Plan& plan) {
  // Each case starts with R for a fresh object. Step 0 only sets inputs and shows them with P, and
  // every later step sets its inputs and then steps with S, so each step prints exactly one line.
  std::string script;
  char line[96];
  for (const PlannedCase& planned : plan.cases) {
    script += "R\n";
    for (std::size_t step = 0; step < planned.settings.size(); ++step) {
      for (const InputSetting& setting : planned.settings[step]) {
        std::snprintf(line, sizeof line, "I %d %a\n", setting.input, setting.value);
        script += line;
      }
      if (step == 0) {
        script += "P\n";
        continue;
      }
      // The clock reads as runa's simulated one: the time after STEP periods.
      const double ms = std::round(static_cast<double>(step) * target.period_ms);
      // The millisecond clock wraps at 2^32 like a 32-bit counter instead of overflowing the cast.
      // For example, a 100 ms period at step 50,000,000 gives 5e9 ms, which is sent as 705032704.
      std::snprintf(line, sizeof line, "S %u\n", static_cast<unsigned>(std::fmod(ms, 4294967296.0)));
      script += line;
    }
  }
  return script;
}

// Reads one output line per planned step, in the script's order. A line whose field count differs
// from the watched count, including an empty line at the end of output, marks the case as stopped.
// A first field other than 1 reports what step returned.
std::vector<CaseRun> read_runs(const Plan& plan, const std::string& text) {
  std::istringstream lines(text);
  std::vector<CaseRun> runs;
  for (const PlannedCase& planned : plan.cases) {
    CaseRun run;
    for (std::size_t step = 0; step < planned.settings.size() && run.failure.empty(); ++step) {
      std::string line;
      std::getline(lines, line);
      std::istringstream fields(line);
      int ok = 0;
      fields >> ok;
      std::vector<double> values;
      // strtod reads back the hexadecimal floats that the harness printed with %a.
      for (std::string field; fields >> field;) values.push_back(std::strtod(field.c_str(), nullptr));
      if (values.size() != plan.watched.size()) {
        run.failure = "the compiled program stopped";
      } else if (ok != 1) {
        run.failure = "the compiled step returned " + std::to_string(ok);
      } else {
        run.values.push_back(std::move(values));
      }
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

// Returns TEXT up to its COUNT-th newline, or the whole text when it has fewer newlines. For
// example, "a\nb\nc\n" with count 2 gives "a\nb".
std::string first_lines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end + 1);
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

Toolchain find_toolchain() {
  Toolchain tools;
  const std::string bin = platform::program_directory();
  tools.y7comp = (fs::path(bin) / "y7comp").string();
  tools.library = platform::find_package_file("library");
  const fs::path beside = fs::path(bin) / "runtime";
  std::error_code error;
  // Passing the error_code makes an unreadable folder count as absent instead of throwing. The
  // build tree's runtime folder is chosen only when sh_plc.h is in it.
  tools.runtime = fs::exists(beside / "sh_plc.h", error)
                      ? beside.string()
                      : (fs::path(bin) / "../include/zelta").lexically_normal().string();
  // An empty CXX is ignored and the default c++ stays.
  if (const char* cxx = std::getenv("CXX"); cxx && *cxx) tools.cxx = cxx;
  return tools;
}

// Compiles the scheme tree, writes the harness and its script, builds, runs and parses, in that
// order. Only a y7comp refusal becomes kSkipped; each later failure is kError with no runs.
EngineRun run_compiled(const Toolchain& tools, const Target& target, const Plan& plan) {
  std::string refusal;
  if (!Compilation(tools, target).compile_tree(target.scheme, refusal)) return {RunStatus::kSkipped, refusal, {}};

  const fs::path work(target.work_folder);
  if (platform::write_file_atomically((work / "harness.cpp").string(), harness_source(target, plan)) !=
          platform::WriteStatus::ok ||
      platform::write_file_atomically((work / "steps.txt").string(), harness_script(target, plan)) !=
          platform::WriteStatus::ok) {
    return {RunStatus::kError, "cannot write into " + target.work_folder, {}};
  }
  // tools.cxx is not quoted, so the shell splits a value with several words into separate words.
  const Output built = run_in(
      target.work_folder, tools.cxx + " -std=c++17 -O1 -I. -I" + shell_word(tools.runtime) + " harness.cpp -o harness");
  if (built.status != 0) {
    return {RunStatus::kError,
            "the compiled header does not build with " + tools.cxx + ":\n" + first_lines(built.text, 20),
            {}};
  }
  // The script written by harness_script is fed to the program as its standard input.
  const Output ran = run_in(target.work_folder, "./harness < steps.txt");
  if (ran.status != 0)
    return {RunStatus::kError, "the compiled program failed (status " + std::to_string(ran.status) + ")", {}};
  return {RunStatus::kRan, "", read_runs(plan, ran.text)};
}

}  // namespace zelta::y7test
