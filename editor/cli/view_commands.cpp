// SPDX-License-Identifier: Apache-2.0
// The commands that lay out, route and draw a diagram as the view does.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "editor/cli/cli_support.h"
#include "editor/cli/commands.h"
#include "editor/document/document.h"
#include "editor/view/font.h"
#include "editor/view/painter.h"
#include "editor/view/picture.h"
#include "editor/view/routing.h"
#include "platform/file_lookup.h"

namespace zelta::editor::cli {
namespace {

// The cell sizes the view can zoom to.
constexpr int kSmallestCell = 4;
constexpr int kLargestCell = 50;

struct ViewLine {
  CommandLine line;
  int cell = view::kShownCellSize;
};

// The view's commands take -s, and export also -o and --grid; the cell size
// must be one the view can zoom to.
bool parse_view_line(const std::vector<std::string>& args, bool exporting, ViewLine& view_line) {
  CommandLine& line = view_line.line;
  if (!parse_command_line(args, {.out = exporting, .cell = true, .grid = exporting}, line)) return false;
  if (line.cell && (*line.cell < kSmallestCell || *line.cell > kLargestCell)) return false;
  view_line.cell = line.cell.value_or(view::kShownCellSize);
  if (exporting && line.out.empty()) return false;
  return line.files.size() == 1;
}

// Qt's notes about the environment (no runtime folder...) are no concern of
// a command-line user; only its errors are shown.
void qt_errors_only(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "zelta-cli: %s\n", qPrintable(text));
}

// Text measuring needs the font database of an application object; without
// a display the offscreen platform serves.
std::unique_ptr<QGuiApplication> start_gui() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(qt_errors_only);
  static int argc = 1;
  static char name[] = "zelta-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// Loads the file as resave does and updates the view's data as the view does.
bool load_and_update(const ViewLine& v, Document& doc, view::Diagram& diagram, PrintedMessages& messages,
                     std::vector<std::string>& missing) {
  build_library(doc.prototypes, v.line, v.line.files[0], messages);
  if (!load_scheme(doc, v.line.files[0], missing)) return false;
  auto router = std::make_unique<view::Router>();
  view::update_diagram(doc.scheme, diagram, *router, view::FontMeasure(v.cell), v.cell);
  return true;
}

void print_element(const char* kind, std::size_t index, int x, int y, int w, int h) {
  std::printf("element %s %zu %d %d %d %d\n", kind, index, x, y, w, h);
}

void print_layout(const Scheme& s, const view::Diagram& d) {
  for (std::size_t i = 0; i < s.blocks.size(); ++i)
    print_element("block", i, s.blocks[i].x, s.blocks[i].y, s.blocks[i].width, s.blocks[i].height);
  for (std::size_t i = 0; i < s.inputs.size(); ++i)
    print_element("input", i, s.inputs[i].x, s.inputs[i].y, s.inputs[i].width, s.inputs[i].height);
  for (std::size_t i = 0; i < s.constants.size(); ++i)
    print_element("const", i, s.constants[i].x, s.constants[i].y, s.constants[i].width, s.constants[i].height);
  for (std::size_t i = 0; i < s.outputs.size(); ++i)
    print_element("output", i, s.outputs[i].x, s.outputs[i].y, s.outputs[i].width, s.outputs[i].height);
  for (std::size_t i = 0; i < s.temps.size(); ++i) {
    const SourceRef& feed = s.temps[i].source;
    int x = -1;
    int y = -1;
    if (feed.kind < s.blocks.size() && feed.kind <= kMaxBlockKind) {
      const view::Cell at = view::temp_label_cell(s.blocks[feed.kind], feed.index);
      x = at.x;
      y = at.y;
    }
    print_element("temp", i, x, y, i < d.temp_widths.size() ? d.temp_widths[i] : 0, 1);
  }
  for (std::size_t i = 0; i < d.links.size(); ++i) {
    const view::Link& l = d.links[i];
    std::printf("link %zu %d %d %d %d %d %d %d %d", i, l.sink.x, l.sink.y, l.source.x, l.source.y, l.source_id,
                l.routed, l.relaxed, l.type_error);
    if (l.moves.empty()) std::printf(" -");
    for (std::uint8_t m : l.moves) std::printf(" %d", m);
    std::printf("\n");
  }
}

}  // namespace

int layout_command(const std::vector<std::string>& args) {
  ViewLine v;
  if (!parse_view_line(args, false, v)) return kExitUsage;
  const auto app = start_gui();
  PrintedMessages messages;
  Document doc(messages);
  view::Diagram diagram;
  std::vector<std::string> missing;
  if (!load_and_update(v, doc, diagram, messages, missing)) return kExitFailure;
  print_layout(doc.scheme, diagram);
  return missing_types_status(v.line.files[0], missing);
}

int export_command(const std::vector<std::string>& args) {
  ViewLine v;
  if (!parse_view_line(args, true, v)) return kExitUsage;
  const auto app = start_gui();
  PrintedMessages messages;
  Document doc(messages);
  view::Diagram diagram;
  std::vector<std::string> missing;
  if (!load_and_update(v, doc, diagram, messages, missing)) return kExitFailure;
  const std::string& file = v.line.files[0];
  const QString title = QString::fromStdString(file.substr(platform::file_name_start(file)));
  if (!view::export_picture(QString::fromStdString(v.line.out), doc.scheme, diagram, v.cell, v.line.grid, title)) {
    std::fprintf(stderr, "zelta-cli: cannot write %s\n", v.line.out.c_str());
    return kExitFailure;
  }
  return missing_types_status(file, missing);
}

}  // namespace zelta::editor::cli
