// SPDX-License-Identifier: Apache-2.0
#include "editor/view/picture.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <string>

#include "editor/view/painter.h"
#include "platform/atomic_file.h"

namespace zelta::view {
namespace {

// kTitleHeight is the title font's pixel size on the page device. kTitleBand is the logical height
// kept free above the scheme through the window's negative top. kPageResolution is the PDF's dots
// per inch.
constexpr int kTitleHeight = 80;  // device units
constexpr int kTitleBand = 100;   // logical units above the scheme
constexpr int kPageResolution = 300;

// The largest right edge and bottom edge over all entries, in cells; an element type only needs x,
// y, width and height.
template <typename Table>
void widen(QSize& extent, const Table& table) {
  for (const auto& e : table) {
    extent.setWidth(std::max(extent.width(), e.x + e.width));
    extent.setHeight(std::max(extent.height(), e.y + e.height));
  }
}

void draw_picture(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, int cell, bool grid,
                  QSize size) {
  DrawOptions options;
  options.cell = cell;
  options.grid = grid;
  // The area covers the whole picture, so every element inside it is drawn and the background
  // fills it all.
  options.area = QRect(QPoint(0, 0), size);
  draw_diagram(painter, scheme, diagram, options);
}

// The bytes reach the file in a single call, and only when the whole picture has been built.
bool write_bytes(const QString& path, const QByteArray& bytes) {
  return platform::write_file_atomically(path.toStdString(), std::string_view(bytes.constData(), bytes.size())) ==
         platform::WriteStatus::ok;
}

}  // namespace

QSize scheme_extent(const editor::Scheme& scheme) {
  QSize extent(0, 0);
  widen(extent, scheme.blocks);
  widen(extent, scheme.inputs);
  widen(extent, scheme.constants);
  widen(extent, scheme.outputs);
  // For an empty scheme the extent is 0 by 0, which becomes 1 by 1.
  return QSize(extent.width() + 1, extent.height() + 1);
}

QSize bitmap_size(const editor::Scheme& scheme, int cell) {
  const QSize extent = scheme_extent(scheme);
  // For example, an extent of 10 by 6 at cell = 16 gives 176 by 112 pixels.
  return QSize(cell * (extent.width() + 1), cell * (extent.height() + 1));
}

QImage render_bitmap(const editor::Scheme& scheme, const Diagram& diagram, int cell, bool grid) {
  QImage image(bitmap_size(scheme, cell), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  draw_picture(painter, scheme, diagram, cell, grid, image.size());
  return image;
}

void print_page(QPaintDevice& device, const editor::Scheme& scheme, const Diagram& diagram, int cell,
                const QString& title) {
  const int horzres = device.width();
  const int vertres = device.height();
  QPainter painter(&device);
  QFont title_font(QStringLiteral("Liberation Sans"));
  title_font.setPixelSize(kTitleHeight);
  title_font.setWeight(QFont::Normal);
  painter.setFont(title_font);
  const QFontMetrics metrics(title_font, &device);
  // The title is drawn before the window is set, so it is placed in device pixels at the top of
  // the page.
  painter.drawText(horzres / 2 - metrics.horizontalAdvance(title) / 2, metrics.ascent(), title);

  // Widen the extent to the page's aspect, then map it onto the page.
  const QSize extent = scheme_extent(scheme);
  long long x = extent.width();
  long long y = extent.height();
  // The extent x is at least 1, so the division is safe. For a 3508 by 2480 page and a 20 by 10
  // extent: 3508 / 20 * 10 = 1750 is not above 2480, so y becomes 2480 * 20 / 3508 = 14 and the
  // scheme is padded downward.
  if (vertres < (horzres / x) * y)
    x = static_cast<long long>(horzres) * y / std::max(vertres, 1);
  else
    y = static_cast<long long>(vertres) * x / std::max(horzres, 1);
  // The window starts at -kTitleBand, so the scheme's row 0 lands below the title. Window and
  // viewport stretch the widened extent over the whole page.
  painter.setWindow(0, -kTitleBand, static_cast<int>(cell * x), static_cast<int>(cell * y + kTitleBand));
  painter.setViewport(0, 0, horzres, vertres);
  DrawOptions options;
  options.cell = cell;
  options.background = false;
  options.trackers = false;
  draw_diagram(painter, scheme, diagram, options);
}

bool export_picture(const QString& path, const editor::Scheme& scheme, const Diagram& diagram, int cell, bool grid,
                    const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QString lower = path.toLower();
  // The ending is matched without regard to case; a failed PNG encoding writes nothing.
  if (lower.endsWith(QStringLiteral(".png"))) {
    if (!render_bitmap(scheme, diagram, cell, grid).save(&buffer, "PNG")) return false;
  } else if (lower.endsWith(QStringLiteral(".svg"))) {
    const QSize size = bitmap_size(scheme, cell);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    // The painter ends when its scope closes, which completes the SVG output before the buffer is
    // closed and written.
    QPainter painter(&svg);
    draw_picture(painter, scheme, diagram, cell, grid, size);
  } else if (lower.endsWith(QStringLiteral(".pdf"))) {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPageResolution);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    pdf.setTitle(title);
    // The PDF's title and page use device units, while the scheme uses the window set in
    // print_page, whose painter ends there.
    print_page(pdf, scheme, diagram, cell, title);
  } else {
    return false;
  }
  buffer.close();
  return write_bytes(path, bytes);
}

}  // namespace zelta::view
