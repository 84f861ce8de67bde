/*
 * Wraps the y7comp -O BENCH250 class, included inside with_locals so it cannot clash with the
 * class of the same name compiled without -O, behind LocalsStep's pimpl, so its callers never
 * include the generated header.
 */
#include "bench/compiler/native_locals_step.h"

#include "sh_plc.h"

namespace with_locals {
#include "locals/bench250.hpp"  // written at build time by y7comp -O
}  // namespace with_locals

namespace zelta::bench {

struct LocalsStep::Scheme : with_locals::BENCH250 {};

LocalsStep::LocalsStep() : scheme_(std::make_unique<Scheme>()) {}
LocalsStep::~LocalsStep() = default;

void LocalsStep::set_inputs(const std::vector<double>& v) {
  SH_LREAL* in[] = {&scheme_->in0, &scheme_->in1, &scheme_->in2, &scheme_->in3,
                    &scheme_->in4, &scheme_->in5, &scheme_->in6, &scheme_->in7};
  // v needs at least nine values: In0..In7 at 0–7 and Enable at 8.
  for (std::size_t i = 0; i < 8; ++i) *in[i] = v[i];
  scheme_->enable = v[8];
}

int LocalsStep::step() { return scheme_->step(); }

std::vector<double> LocalsStep::watched_outputs() const {
  return {scheme_->x0, scheme_->x12, scheme_->x24, scheme_->flag};
}

}  // namespace zelta::bench
