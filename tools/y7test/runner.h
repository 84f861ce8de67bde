// SPDX-License-Identifier: Apache-2.0
// Running test files: each read, planned against its scheme, run on its
// engine and judged, a line printed per case.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "plugins/shp/shp_host.h"
#include "tools/y7test/compiled_engine.h"
#include "tools/y7test/results.h"
#include "tools/y7test/test_file.h"

namespace zelta::y7test {

// The engines of one y7test run: each plug-in bound on first use.
class Engines {
 public:
  explicit Engines(Toolchain tools) : tools_(std::move(tools)) {}
  ~Engines();
  Engines(const Engines&) = delete;
  Engines& operator=(const Engines&) = delete;

  // The plug-in of ENGINE (runa or lumo); null after writing why to REASON.
  const shp::Plugin* plugin(Engine engine, std::string& reason);
  const Toolchain& tools() const { return tools_; }

 private:
  Toolchain tools_;
  shp::Plugin runa_, lumo_;
};

struct RunSettings {
  std::optional<Engine> engine;  // overrides the file's
  std::string pattern;           // only cases whose name holds it
};

// Runs the test file at PATH, printing a line per case to OUT and every
// error of the file itself to ERR. False when the file could not be read or
// planned (its errors printed, no case run).
bool run_test_file(const std::string& path, const RunSettings& settings, Engines& engines, FileResult& result,
                   std::FILE* out, std::FILE* err);

}  // namespace zelta::y7test
