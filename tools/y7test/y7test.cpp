// SPDX-License-Identifier: Apache-2.0
// y7test: runs the test files of schemes (.y7t) on a simulator or on the
// compiled header, prints a line per case and a summary, and writes a JUnit
// report for CI.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_size_signal.h"
#include "platform/version.h"
#include "tools/y7test/junit.h"
#include "tools/y7test/options.h"
#include "tools/y7test/runner.h"

using namespace zelta::y7test;

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  std::string error;
  const std::optional<Options> options = parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "y7test: %s\n%s", error.c_str(), usage());
    return zelta::kExitUsage;
  }
  if (options->help) {
    std::fputs(usage(), stdout);
    return zelta::kExitOk;
  }
  if (options->version) {
    std::printf("y7test %s\n", zelta::kVersion);
    return zelta::kExitOk;
  }

  Engines engines(find_toolchain());
  const RunSettings settings{options->engine, options->pattern};
  std::vector<FileResult> results;
  bool all_read = true;
  for (const std::string& file : options->files) {
    FileResult result;
    // A file that cannot be read still adds its result and the loop goes on with the remaining
    // files; the failure only shows later, in the exit code.
    if (!run_test_file(file, settings, engines, result, stdout, stderr)) all_read = false;
    results.push_back(std::move(result));
  }
  // Each comparison adds 0 or 1, so a case counts under at most one of the three outcomes.
  int passed = 0, failed = 0, skipped = 0;
  for (const FileResult& file : results) {
    for (const CaseResult& c : file.cases) {
      passed += c.outcome == Outcome::kPassed;
      failed += c.outcome == Outcome::kFailed;
      skipped += c.outcome == Outcome::kSkipped;
    }
  }
  std::printf("%d passed, %d failed", passed, failed);
  if (skipped > 0) std::printf(", %d skipped", skipped);
  std::printf("\n");
  // The summary is flushed before any JUnit error goes to stderr, so on a shared terminal the
  // summary comes first.
  std::fflush(stdout);
  // A JUnit write failure ends the run with the usage code, ahead of any test failure.
  if (!options->junit.empty() && !write_junit(options->junit, results, error)) {
    std::fprintf(stderr, "y7test: %s: %s\n", options->junit.c_str(), error.c_str());
    return zelta::kExitUsage;
  }
  // Precedence: an unreadable file gives the usage code even when every case passed; after that,
  // any failed case gives failure. Skipped cases alone still exit OK.
  if (!all_read) return zelta::kExitUsage;
  return failed > 0 ? zelta::kExitFailure : zelta::kExitOk;
}
