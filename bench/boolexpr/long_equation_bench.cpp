// SPDX-License-Identifier: Apache-2.0
// Reading and translating an algorithm of one long equation, at two lengths
// eight times apart: the time should grow eight times too. The scheme cannot
// hold such an equation, so the translation ends with its refusal.
#include <benchmark/benchmark.h>

#include <string>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/translation.h"

namespace {

using namespace zelta::bxe;

// Y = A&B + A&B + ... with `terms` terms over two inputs.
std::string repeated_terms(int terms) {
  std::string text = "input:\n A,B\noutput:\n Y\ntemp:\nprogram:\n Y=A&B";
  for (int i = 1; i < terms; ++i) text += "+A&B";
  return text + "\n";
}

// Y = A0 + A1 + ... over as many inputs as terms.
std::string distinct_terms(int terms) {
  std::string inputs;
  std::string sum;
  for (int i = 0; i < terms; ++i) {
    const std::string name = "A" + std::to_string(i);
    inputs += (i > 0 ? "," : "") + name;
    sum += (i > 0 ? "+" : "") + name;
  }
  return "input:\n " + inputs + "\noutput:\n Y\ntemp:\nprogram:\n Y=" + sum + "\n";
}

void translate_text(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    Algorithm algorithm;
    if (!read_algorithm(text, algorithm).ok) {
      state.SkipWithError("the algorithm does not read");
      return;
    }
    const Translation translation = translate(algorithm, "LONG");
    benchmark::DoNotOptimize(translation.ok);
  }
  state.SetComplexityN(state.range(0));
}

void BM_RepeatedTerms(benchmark::State& state) {
  translate_text(state, repeated_terms(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RepeatedTerms)->Arg(16384)->Arg(131072)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DistinctTerms(benchmark::State& state) {
  translate_text(state, distinct_terms(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DistinctTerms)->Arg(16384)->Arg(131072)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
