// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/junit.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/atomic_file.h"

namespace zelta::y7test {

namespace {

struct Counts {
  int tests = 0, failures = 0, skipped = 0;
  double seconds = 0;
};

// Each bool comparison adds 0 or 1, so one pass counts the tests, failures and skips and sums
// their seconds.
Counts count(const std::vector<CaseResult>& cases) {
  Counts counts;
  for (const CaseResult& c : cases) {
    ++counts.tests;
    counts.failures += c.outcome == Outcome::kFailed;
    counts.skipped += c.outcome == Outcome::kSkipped;
    counts.seconds += c.seconds;
  }
  return counts;
}

void set_counts(pugi::xml_node node, const Counts& counts) {
  node.append_attribute("tests") = counts.tests;
  node.append_attribute("failures") = counts.failures;
  // Errors are always 0, because every case that does not pass is written as either a failure or a
  // skip.
  node.append_attribute("errors") = 0;
  node.append_attribute("skipped") = counts.skipped;
  node.append_attribute("time") = counts.seconds;
}

}  // namespace

// Builds one testsuite per file, with an engine property and a testcase per case. The root's
// totals are the sums over all suites, so they are set only after the loop.
std::string junit_xml(const std::vector<FileResult>& files) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("testsuites");
  root.append_attribute("name") = "y7test";
  Counts all;
  for (const FileResult& file : files) {
    const Counts counts = count(file.cases);
    all.tests += counts.tests;
    all.failures += counts.failures;
    all.skipped += counts.skipped;
    all.seconds += counts.seconds;
    pugi::xml_node suite = root.append_child("testsuite");
    suite.append_attribute("name") = file.file.c_str();
    set_counts(suite, counts);
    pugi::xml_node properties = suite.append_child("properties");
    pugi::xml_node engine = properties.append_child("property");
    engine.append_attribute("name") = "engine";
    engine.append_attribute("value") = file.engine.c_str();
    for (const CaseResult& c : file.cases) {
      pugi::xml_node test = suite.append_child("testcase");
      test.append_attribute("name") = c.name.c_str();
      test.append_attribute("classname") = file.file.c_str();
      test.append_attribute("file") = file.file.c_str();
      test.append_attribute("line") = c.line;
      test.append_attribute("time") = c.seconds;
      // A passed case gets no child element; only its attributes are written.
      if (c.outcome == Outcome::kPassed) continue;
      // Any outcome other than kPassed and kFailed is written as a skipped element carrying its
      // message.
      pugi::xml_node why = test.append_child(c.outcome == Outcome::kFailed ? "failure" : "skipped");
      why.append_attribute("message") = c.message.c_str();
      if (c.outcome == Outcome::kFailed) {
        why.append_attribute("type") = "expectation";
        why.text() = (file.file + ":" + std::to_string(c.line) + ": " + c.message).c_str();
      }
    }
  }
  set_counts(root, all);
  std::ostringstream text;
  // The document is indented with two spaces and encoded as UTF-8.
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

bool write_junit(const std::string& path, const std::vector<FileResult>& files, std::string& error) {
  platform::SystemError why;
  if (platform::write_file_atomically(path, junit_xml(files), &why) == platform::WriteStatus::ok) return true;
  // When the platform call gives no reason, the fixed words "cannot write" stand in.
  error = why.reason.empty() ? "cannot write" : why.reason;
  return false;
}

}  // namespace zelta::y7test
