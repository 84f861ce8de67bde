// SPDX-License-Identifier: Apache-2.0
// The form of a scheme that y7comp compiles and that computes what the simple
// engine computes: a built-in function becomes an expression at every place
// its result is read, so a result that a feedback link reads (a loop) is read
// through a temp variable of its own, and so is a result read more than once
// that depends on a value read over a feedback link.
#pragma once

#include "core/scheme.h"

namespace zelta::bench {

// The scheme (as built, before its link table) with every block output that
// a feedback link reads, and every output that more than one link reads of a
// block that reads over a feedback link, driving a new LREAL temp variable;
// every read of such an output is taken from its temp. The simple engine
// computes the same values on both forms.
Scheme with_shared_outputs_through_temps(const Scheme& scheme);

}  // namespace zelta::bench
