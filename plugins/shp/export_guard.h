// SPDX-License-Identifier: Apache-2.0
// The plug-in's exports run inside the host's process: an exception leaving
// one would end the host. Each export's body runs through this guard.
#pragma once

namespace shp {

template <typename Result, typename Body>
Result guarded(Result on_failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return on_failure;
  }
}

}  // namespace shp
