// SPDX-License-Identifier: Apache-2.0
// The system's font configuration library keeps caches for the life of the
// process and never frees them; the leak checker is told they are not this
// program's leaks. Include once per program that draws text.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
