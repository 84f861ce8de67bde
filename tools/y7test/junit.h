// SPDX-License-Identifier: Apache-2.0
// The JUnit XML report that CI servers (Jenkins, GitLab) read: a test suite
// per test file, a test case per case, with its failure or skip.
#pragma once

#include <string>
#include <vector>

#include "tools/y7test/results.h"

namespace zelta::y7test {

std::string junit_xml(const std::vector<FileResult>& files);

// Replaces PATH with the report as a whole; false after writing why to ERROR.
bool write_junit(const std::string& path, const std::vector<FileResult>& files, std::string& error);

}  // namespace zelta::y7test
