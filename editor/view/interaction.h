// SPDX-License-Identifier: Apache-2.0
// What the mouse does to a diagram in edit mode, without a window: the pin
// under a point, picking up link ends and dropping them on pins, inversion
// toggles and selection. Points are logical pixels at cell size CELL. The
// widget captures the mouse and, after a drop, pushes an undo snapshot and
// updates the diagram.
#pragma once

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"

namespace zelta::view {

enum class PinKind {
  none,
  input,         // a scheme input's source pin
  constant,      // a constant's source pin
  output,        // a scheme output's sink pin
  block_output,  // a block's output pin (after its temp label when it has one)
  block_input,   // a block's input pin
  inversion,     // the inversion zone across a block's left edge at an input pin
};

struct PinHit {
  PinKind kind = PinKind::none;
  int element = -1;  // index in its table
  int pin = -1;      // for block pins
  Cell cell;         // the pin's cell
};

// Pressing: the whole pin cell, tested for scheme inputs, constants,
// outputs, then each block's output pins and its input pins (the inversion
// zone, which reaches into the pin cell, before each input pin's own).
PinHit pin_pressed(const editor::Scheme& scheme, const Diagram& diagram, int cell, int x, int y);
// Releasing: whole pin cells, source pins before sink pins.
PinHit pin_released(const editor::Scheme& scheme, const Diagram& diagram, int cell, int x, int y);

// Flips the inverted flag of a block's input pin.
void toggle_inversion(editor::Scheme& scheme, int block, int pin);

// Starts a drag on a pressed pin: every link leaving (a source pin) or
// reaching (a sink pin) it is picked up by that end and its sink
// disconnected; with none, a new link is started there.
void begin_link_drag(editor::Scheme& scheme, Diagram& diagram, const PinHit& pin, int x, int y);
// The free ends follow the mouse; the pin a drop at (x, y) would connect
// them to becomes the drop target.
void move_link_drag(const editor::Scheme& scheme, Diagram& diagram, int cell, int x, int y);
// Drops every dragged link end at (x, y): a free source end on a source pin
// connects the link's sinks to it, a free sink end on a sink pin connects
// that sink to the link's source. False when nothing was dragged.
bool end_link_drag(editor::Scheme& scheme, Diagram& diagram, int cell, int x, int y);

// Every element's selected flag becomes whether (x, y) lies in it; true
// when anything is selected.
bool select_at(editor::Scheme& scheme, int cell, int x, int y);

}  // namespace zelta::view
