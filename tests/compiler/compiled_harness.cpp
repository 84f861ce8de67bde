// SPDX-License-Identifier: Apache-2.0
#include "tests/compiler/compiled_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "compiler/transliteration.h"
#include "core/scheme.h"
#include "tests/compiler/cxx_build.h"

namespace zelta::testing_support {

// Loads the scheme by its load name and checks the load succeeded; a failed load is recorded as a
// test failure, but a Root is still returned.
Root describe(const std::string& load_name) {
  Scheme s;
  construct(s, load_name);
  EXPECT_TRUE(s.ok()) << load_name << ": status " << s.status;
  // Class and item names go through the compiler's own conversions, so they match the identifiers
  // in the generated header. Inputs and outputs keep the scheme's order, which write_root and the
  // trace columns rely on.
  Root root{load_name, compiler::class_name(s.name(0)), {}, {}};
  for (const InputRec& in : s.inputs)
    root.inputs.push_back({s.name(in.type), compiler::converted_identifier(s.name(in.name))});
  for (const OutputRec& out : s.outputs)
    root.outputs.push_back({s.name(out.type), compiler::converted_identifier(s.name(out.name))});
  return root;
}

// memcmp compares bit patterns, so 0.0 and -0.0 differ; NaNs with different payloads still count
// as equal because isnan is checked first.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

std::string hex(double v) {
  char text[64];
  // %a writes the exact binary value as a hex float, for example 0.5 as 0x1p-1. The generated
  // program uses it as a literal with no rounding, and strtod reads it back unchanged.
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

namespace {

// The test clock replaces the run-time's: the program sets it before each step.
void write_clock(std::ostream& program, const std::vector<std::uint32_t>& clock_ms) {
  // With no readings nothing is written and sh_test_now is never declared, so write_root may
  // assign it only when clocked.
  if (clock_ms.empty()) return;
  program << "static std::uint32_t sh_test_now;\nstd::uint32_t sh_clock_ms() { return sh_test_now; }\n";
  program << "static const std::uint32_t sh_test_clock[] = {";
  for (std::uint32_t ms : clock_ms) program << ms << "u,";
  program << "};\n";
}

// Emits one braced block per root, so the names m and in can repeat in one main. For example, 3
// steps and 2 inputs give static const double in[3][2].
void write_root(std::ostream& program, const Root& root, const Stimulus& stimulus, bool clocked) {
  program << " {\n  static " << root.class_name << " m;\n";
  if (!root.inputs.empty()) {
    program << "  static const double in[" << stimulus.size() << "][" << root.inputs.size() << "] = {";
    for (const auto& step : stimulus) {
      program << "{";
      for (double v : step) program << hex(v) << ",";
      program << "},";
    }
    program << "};\n";
  }
  program << "  for (int s = 0; s < " << stimulus.size() << "; ++s) {\n";
  for (std::size_t i = 0; i < root.inputs.size(); ++i)
    program << "   m." << root.inputs[i].name << " = in[s][" << i << "];\n";
  // Step s reads sh_test_clock[s], so the table needs at least as many readings as the root has
  // steps.
  if (clocked) program << "   sh_test_now = sh_test_clock[s];\n";
  program << "   std::printf(\"%d\", m.step());\n";
  for (const Item& out : root.outputs)
    program << "   std::printf(\" %a\", static_cast<double>(m." << out.name << "));\n";
  program << "   std::printf(\"\\n\");\n  }\n }\n";
}

}  // namespace

// Roots and stimuli are paired by index, so stimuli needs an entry for every root.
std::vector<Trace> run_compiled(const std::vector<Root>& roots, const std::vector<Stimulus>& stimuli,
                                const HarnessOptions& options) {
  const bool clocked = !options.clock_ms.empty();
  std::ostringstream program;
  // The define comes before the header includes so that those headers see it.
  if (clocked) program << "#define SH_PLC_OWN_CLOCK\n#include <cstdint>\n";
  for (const Root& root : roots) {
    program << "#include \"" << compiler::header_file_name(root.class_name, options.full_names) << "\"\n";
  }
  program << "#include <cstdio>\n";
  write_clock(program, options.clock_ms);
  program << "int main() {\n";
  for (std::size_t c = 0; c < roots.size(); ++c) {
    if (clocked) {
      EXPECT_GE(options.clock_ms.size(), stimuli[c].size()) << "a clock reading per step";
    }
    write_root(program, roots[c], stimuli[c], clocked);
  }
  program << "}\n";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // build reads it.
  std::ofstream("harness.cpp") << program.str();

  std::vector<Trace> traces(roots.size());
  const auto build = build_cxx("-I. harness.cpp -o harness");
  EXPECT_EQ(build.exit_code, 0) << build.out.substr(0, 6000);
  // After a failed build, every trace stays empty.
  if (build.exit_code != 0) return traces;
  const auto run = run_program("./harness");
  EXPECT_EQ(run.exit_code, 0);
  // Lines come back in printing order: every step of root 0, then root 1, and so on. A missing
  // line parses as result 0 with no outputs.
  std::istringstream lines(run.out);
  for (std::size_t c = 0; c < roots.size(); ++c) {
    for (std::size_t s = 0; s < stimuli[c].size(); ++s) {
      std::string line;
      std::getline(lines, line);
      std::istringstream fields(line);
      int result = 0;
      fields >> result;
      // Only a result of exactly 1 counts as success; "1 0x1.4p+2" gives ok true and outputs {5}.
      traces[c].ok.push_back(result == 1);
      std::vector<double> outputs;
      for (std::string field; fields >> field;) outputs.push_back(std::strtod(field.c_str(), nullptr));
      traces[c].outputs.push_back(outputs);
    }
  }
  return traces;
}

// Stops at whichever ends first, steps or the trace. The index o is not checked against each
// step's outputs.
std::vector<double> first_values(const Trace& trace, std::size_t o, std::size_t steps) {
  std::vector<double> values;
  for (std::size_t s = 0; s < steps && s < trace.outputs.size(); ++s) values.push_back(trace.outputs[s][o]);
  return values;
}

void expect_same_traces(const std::string& name, const Root& root, const Trace& compiled, const Trace& other) {
  ASSERT_EQ(compiled.outputs.size(), other.outputs.size()) << name;
  for (std::size_t s = 0; s < other.outputs.size(); ++s) {
    // A mismatch in ok is reported, but comparison continues with the outputs. Steps are numbered
    // from 1 in messages.
    EXPECT_EQ(compiled.ok[s], other.ok[s]) << name << " step " << s + 1;
    ASSERT_EQ(compiled.outputs[s].size(), other.outputs[s].size()) << name;
    for (std::size_t o = 0; o < other.outputs[s].size(); ++o) {
      // Output names come from root, so its outputs must line up with the trace columns.
      if (!same(compiled.outputs[s][o], other.outputs[s][o])) {
        ADD_FAILURE() << name << " step " << s + 1 << " output " << root.outputs[o].name << ": compiled "
                      << hex(compiled.outputs[s][o]) << ", other " << hex(other.outputs[s][o]);
        return;  // the first difference of a scheme tells enough
      }
    }
  }
}

}  // namespace zelta::testing_support
