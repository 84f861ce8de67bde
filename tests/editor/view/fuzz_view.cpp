// SPDX-License-Identifier: Apache-2.0
// Arbitrary bytes loaded as a scheme through the editor's load path (the
// same bytes as its companion annotation file), then laid out, routed and
// drawn into a small image.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "editor/document/document.h"
#include "editor/document/library.h"
#include "editor/view/font.h"
#include "editor/view/painter.h"
#include "editor/view/routing.h"
#include "font_leaks.h"

namespace {

class Silent : public zelta::editor::UserMessages {
 public:
  void show(const std::string&, zelta::editor::MessageIcon) override {}
  bool confirm(const std::string&, zelta::editor::MessageIcon) override { return false; }
};

std::string g_folder;

void write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QGuiApplication(*argc, *argv);
  // The font database loads once, on first use; done here so that what it
  // keeps for the whole process is not taken for a leak of the first input.
  zelta::view::FontMeasure(8).width("ABC");
  QImage warm(16, 16, QImage::Format_RGB32);
  QPainter(&warm).drawText(0, 8, QStringLiteral("A"));
  char pattern[] = "/tmp/zelta-fuzz-view-XXXXXX";
  g_folder = ::mkdtemp(pattern);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = g_folder + "/sheet.y7";
  write(path, data, size);
  write(g_folder + "/sheet.def", data, size);
  Silent messages;
  zelta::editor::Document doc(messages);
  zelta::editor::build_prototype_table(doc.prototypes, {}, messages);
  doc.load(path);
  zelta::view::Diagram diagram;
  auto router = std::make_unique<zelta::view::Router>();
  constexpr int kCell = 8;
  zelta::view::update_diagram(doc.scheme, diagram, *router, zelta::view::FontMeasure(kCell), kCell);
  QImage image(96, 64, QImage::Format_RGB32);
  QPainter painter(&image);
  zelta::view::DrawOptions options;
  options.cell = kCell;
  options.grid = true;
  options.area = image.rect();
  zelta::view::draw_diagram(painter, doc.scheme, diagram, options);
  return 0;
}
