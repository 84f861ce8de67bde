// SPDX-License-Identifier: Apache-2.0
// Zoom steps of the view: the cell size changes by 2 pixels; zooming in is
// allowed below 50, zooming out above 5 (so 4 to 50 from the start of 16).
#pragma once

#include "editor/view/painter.h"

namespace zelta::view {

inline constexpr bool can_zoom_in(int cell) { return cell < kZoomInBelow; }
inline constexpr bool can_zoom_out(int cell) { return cell > kZoomOutAbove; }
inline constexpr int zoomed_in(int cell) { return can_zoom_in(cell) ? cell + kZoomStep : cell; }
inline constexpr int zoomed_out(int cell) { return can_zoom_out(cell) ? cell - kZoomStep : cell; }
// The whole sheet in pixels at CELL: the view's scroll size.
inline constexpr int sheet_pixels(int cell) { return kGridCells * cell; }

}  // namespace zelta::view
