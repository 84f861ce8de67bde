// SPDX-License-Identifier: Apache-2.0
// A bench scheme compiled with y7comp -O at build time, behind a plain
// interface. The generated classes of the flat and nested forms share names
// (BENCHCELL, and BENCH250 with the header compiled without -O), so each lives
// in a translation unit of its own (native_case.cpp, built once per case).
#pragma once

#include <memory>
#include <vector>

namespace zelta::bench {

class NativeStep {
 public:
  virtual ~NativeStep() = default;
  // In0..In7, then Enable.
  virtual void set_inputs(const std::vector<double>& values) = 0;
  virtual int step() = 0;
  // X0, the last cell's X and Flag.
  virtual std::vector<double> watched_outputs() const = 0;
};

// One per case, each from its own translation unit.
std::unique_ptr<NativeStep> make_native_flat50();
std::unique_ptr<NativeStep> make_native_flat100();
std::unique_ptr<NativeStep> make_native_flat250();
std::unique_ptr<NativeStep> make_native_nested250();

}  // namespace zelta::bench
