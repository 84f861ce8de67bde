// SPDX-License-Identifier: Apache-2.0
// One bench scheme compiled by y7comp -O, behind NativeStep. The build
// compiles this file once per case and says which: NATIVE_HEADER (the
// generated header), NATIVE_CLASS (its class), NATIVE_FACTORY (the make_
// function of native_step.h) and NATIVE_LAST (the member of the last cell's
// output X).
#include "bench/compiler/native_step.h"
#include "sh_plc.h"

namespace {
#include NATIVE_HEADER  // written at build time by y7comp -O

class Native final : public zelta::bench::NativeStep {
 public:
  void set_inputs(const std::vector<double>& v) override {
    SH_LREAL* in[] = {&scheme_.in0, &scheme_.in1, &scheme_.in2, &scheme_.in3,
                      &scheme_.in4, &scheme_.in5, &scheme_.in6, &scheme_.in7};
    for (std::size_t i = 0; i < 8; ++i) *in[i] = v[i];
    scheme_.enable = v[8];
  }
  int step() override { return scheme_.step(); }
  std::vector<double> watched_outputs() const override { return {scheme_.x0, scheme_.NATIVE_LAST, scheme_.flag}; }

 private:
  NATIVE_CLASS scheme_;
};

}  // namespace

std::unique_ptr<zelta::bench::NativeStep> zelta::bench::NATIVE_FACTORY() { return std::make_unique<Native>(); }
