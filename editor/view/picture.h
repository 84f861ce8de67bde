// SPDX-License-Identifier: Apache-2.0
// The scheme as a picture: the clipboard bitmap, the same drawing as a
// vector picture, and the printed page.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"

namespace zelta::view {

// Cells used by blocks, inputs, constants and outputs: the largest x + w
// and y + h, each plus one (1 by 1 for an empty scheme).
QSize scheme_extent(const editor::Scheme& scheme);
// Pixel size of the bitmap: one more cell than the extent each way.
QSize bitmap_size(const editor::Scheme& scheme, int cell);

// The bitmap: background, the grid when asked, everything as on screen.
QImage render_bitmap(const editor::Scheme& scheme, const Diagram& diagram, int cell, bool grid);

// The printed page on DEVICE: TITLE centred on top, the scheme stretched
// below it to fill the page at the page's aspect; no background, grid or
// selection marks.
void print_page(QPaintDevice& device, const editor::Scheme& scheme, const Diagram& diagram, int cell,
                const QString& title);

// Files: .png the bitmap, .svg the same as a vector picture, .pdf the
// printed page on A4 in landscape. False when the file cannot be written or
// its ending is none of these.
bool export_picture(const QString& path, const editor::Scheme& scheme, const Diagram& diagram, int cell, bool grid,
                    const QString& title);

}  // namespace zelta::view
