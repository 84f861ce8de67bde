// SPDX-License-Identifier: Apache-2.0
// The item calls of the plug-in interface on a simulation of the simple
// engine: setting an input from text, the value texts and values of the
// inputs, outputs and temp variables, and the scheme's file name. Indices
// outside a table give 2 (the interface's result codes).
#pragma once

#include "plugins/lumo/sim_scheme.h"

namespace zelta::lumo {

// Normalises the text under the input's type and stores its number. Returns
// 0, 2, or 3 when the text is not a literal of that type. A null text counts
// as no text at all.
int set_input_text(SimScheme& sim, int index, const char* text);

// Write the value text of input, output or temp `index` into a buffer of the
// interface's size. Return 0 or 2.
int write_input_text(const SimScheme& sim, int index, char* buffer);
int write_output_text(const SimScheme& sim, int index, char* buffer);
int write_temp_text(const SimScheme& sim, int index, char* buffer);

// Writes the value text of output pin `pin` of the root's block `block`, by
// the pin's type, into a buffer of `size` bytes. Returns 0 or 2.
int write_block_output_text(const SimScheme& sim, int block, int pin, char* buffer, int size);

// The value of the named item with two decimals; 0 for an unknown name.
double named_value(const SimScheme& sim, const char* name);

// Writes name 0 of the scheme followed by ".y7".
void write_y7_file(const SimScheme& sim, char* buffer);

}  // namespace zelta::lumo
