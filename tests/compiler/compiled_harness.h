// SPDX-License-Identifier: Apache-2.0
// Runs compiled schemes: the headers y7comp wrote into the working folder are
// built with the reference run-time into one program that steps each class
// with its stimulus and prints every step's result and outputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelta::testing_support {

using Stimulus = std::vector<std::vector<double>>;  // per step, one value per input

// What one run gave: per step, whether it succeeded and every output.
struct Trace {
  std::vector<bool> ok;
  std::vector<std::vector<double>> outputs;
};

struct Item {
  std::string type, name;  // name as the header writes it
};

struct Root {
  std::string load_name, class_name;
  std::vector<Item> inputs, outputs;
};

// The scheme of that load name, its item names as the header writes them.
Root describe(const std::string& load_name);

struct HarnessOptions {
  bool full_names = true;  // the headers were written with -f
  // The run-time's clock at each step; empty: the real clock.
  std::vector<std::uint32_t> clock_ms;
};

std::vector<Trace> run_compiled(const std::vector<Root>& roots, const std::vector<Stimulus>& stimuli,
                                const HarnessOptions& options = {});

// The same double, bit for bit; any NaN equals any NaN.
bool same(double a, double b);
std::string hex(double v);

// The first `steps` values of output `o`.
std::vector<double> first_values(const Trace& trace, std::size_t o, std::size_t steps);

// Fails at the first output that differs, naming the scheme, step and output.
void expect_same_traces(const std::string& name, const Root& root, const Trace& compiled, const Trace& other);

}  // namespace zelta::testing_support
