// SPDX-License-Identifier: Apache-2.0
// The settings in the user's profile: organisation "Norvath", application
// "Kelvor", group "OSC".
#pragma once

#include "scope/model/settings.h"

namespace zelta::scope {

// Reads every value; one that is missing keeps its default and marks the
// settings dirty, so they are written out at the next save.
Settings load_settings();

// Writes all values when the settings are dirty, then clears the flag.
void save_settings(Settings& settings);

}  // namespace zelta::scope
