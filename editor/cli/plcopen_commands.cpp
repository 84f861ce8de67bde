// SPDX-License-Identifier: Apache-2.0
// The PLCopen XML exchange commands: export of a scheme with the block types
// it places, import of every FBD POU of a project as Y7 files.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/cli/cli_support.h"
#include "editor/cli/commands.h"
#include "editor/document/library.h"
#include "interop/plcopen/exchange_files.h"

namespace zelta::editor::cli {

namespace {

// Compares the last four characters case-insensitively: "Plan.XML" passes, while "xml" (only three
// characters) and "a.xmlx" fail.
bool ends_with_xml(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // Only ASCII A–Z are lowered, so the current locale plays no part.
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".xml";
}

// Relies on the caller having checked that there is exactly one file and that OUT ends in ".xml".
int plcopen_export(const CommandLine& line) {
  const std::string& path = line.files[0];
  PrintedMessages messages;
  Document doc(messages);
  build_library(doc.prototypes, line, path, messages);
  std::vector<std::string> missing;
  if (!load_scheme(doc, path, missing)) return kExitFailure;
  // A scheme with blocks left out would be written incomplete.
  if (missing_types_status(path, missing) != kExitOk) return kExitFailure;
  std::string error;
  switch (
      interop::plcopen::export_file(doc.scheme, interop::plcopen::pou_name_of(path), doc.prototypes, line.out, error)) {
    case interop::plcopen::ExportStatus::ok: return kExitOk;
    // A refusal concerns the scheme, so its path is named; a write failure's message stands alone.
    case interop::plcopen::ExportStatus::refused:
      std::fprintf(stderr, "zelta-cli: %s: %s\n", path.c_str(), error.c_str());
      break;
    case interop::plcopen::ExportStatus::cannot_write: std::fprintf(stderr, "zelta-cli: %s\n", error.c_str()); break;
  }
  // Reached only after one of the two failure statuses has been printed.
  return kExitFailure;
}

}  // namespace

int exchange_export_command(const std::vector<std::string>& args) {
  CommandLine line;
  // Any parse failure, a wrong file count, or a non-XML OUT hands the untouched arguments to
  // export_command, which parses them again and reports usage errors itself.
  if (parse_command_line(args, {.out = true, .cell = true, .grid = true}, line) && line.files.size() == 1 &&
      ends_with_xml(line.out)) {
    return plcopen_export(line);
  }
  return export_command(args);
}

int import_command(const std::vector<std::string>& args) {
  CommandLine line;
  // -o is optional here: without it the POUs go to the current folder.
  if (!parse_command_line(args, {.out = true}, line) || line.files.size() != 1) return kExitUsage;
  const std::string& path = line.files[0];
  PrintedMessages messages;
  PrototypeTable library;
  // Unlike build_library, this gets no scheme path and only the -L directories.
  build_prototype_table(library, line.library_dirs, messages);
  const interop::plcopen::ProjectFile project = interop::plcopen::read_project_file(path, library);
  if (!project.read) {
    std::fprintf(stderr, "zelta-cli: %s\n", project.error.c_str());
    return kExitFailure;
  }
  const auto written = interop::plcopen::write_imported(project.pous, line.out.empty() ? "." : line.out);
  // WRITTEN[i] is paired with project.pous[i] by position, and each POU's warnings are printed
  // before its report line.
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (const std::string& warning : project.pous[i].warnings) {
      std::fprintf(stderr, "zelta-cli: %s: warning: %s\n", written[i].name.c_str(), warning.c_str());
    }
    std::printf("%s\n", interop::plcopen::report_line(written[i]).c_str());
  }
  // Success needs at least one POU written; a project where every POU was skipped fails.
  const bool any = !interop::plcopen::first_written(written).empty();
  if (!any) std::fprintf(stderr, "zelta-cli: %s: no POU could be written\n", path.c_str());
  return any ? kExitOk : kExitFailure;
}

}  // namespace zelta::editor::cli
