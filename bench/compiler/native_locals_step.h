// The bench scheme compiled with y7comp -O, behind a plain interface: its class
// has the same name as the one compiled without -O, so it lives in a
// translation unit and a namespace of its own.
#pragma once

#include <memory>
#include <vector>

namespace zelta::bench {

class LocalsStep {
 public:
  LocalsStep();
  ~LocalsStep();
  // In0..In7, then Enable.
  void set_inputs(const std::vector<double>& values);
  int step();
  // X0, X12, X24 and Flag.
  std::vector<double> watched_outputs() const;

 private:
  struct Scheme;
  std::unique_ptr<Scheme> scheme_;
};

}  // namespace zelta::bench
