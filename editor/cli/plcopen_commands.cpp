// The PLCopen XML exchange commands: export of a scheme with the block types
// it places, import of every FBD POU of a project as Y7 files.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/cli/cli_support.h"
#include "editor/cli/commands.h"
#include "editor/document/library.h"
#include "interop/plcopen/export.h"
#include "interop/plcopen/import.h"
#include "interop/plcopen/write_imported.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta::editor::cli {

namespace {

bool ends_with_xml(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".xml";
}

// The scheme's name as the POU's: its file name up to the extension.
std::string scheme_name(const std::string& path) {
  std::string name = path.substr(platform::file_name_start(path));
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

int plcopen_export(const CommandLine& line) {
  const std::string& path = line.files[0];
  PrintedMessages messages;
  Document doc(messages);
  build_library(doc.prototypes, line, path, messages);
  std::vector<std::string> missing;
  if (!load_scheme(doc, path, missing)) return kExitFailure;
  // A scheme with blocks left out would be written incomplete.
  if (missing_types_status(path, missing) != kExitOk) return kExitFailure;
  std::string xml, error;
  if (!interop::plcopen::export_project(doc.scheme, scheme_name(path), doc.prototypes, xml, error)) {
    std::fprintf(stderr, "zelta-cli: %s: %s\n", path.c_str(), error.c_str());
    return kExitFailure;
  }
  platform::SystemError write_error;
  if (platform::write_file_atomically(line.out, xml, &write_error) != platform::WriteStatus::ok) {
    std::fprintf(stderr, "zelta-cli: cannot write %s: %s\n", line.out.c_str(), write_error.reason.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int exchange_export_command(const std::vector<std::string>& args) {
  CommandLine line;
  if (parse_command_line(args, {.out = true, .cell = true, .grid = true}, line) && line.files.size() == 1 &&
      ends_with_xml(line.out)) {
    return plcopen_export(line);
  }
  return export_command(args);
}

int import_command(const std::vector<std::string>& args) {
  CommandLine line;
  if (!parse_command_line(args, {.out = true}, line) || line.files.size() != 1) return kExitUsage;
  const std::string& path = line.files[0];
  std::string xml;
  platform::SystemError read_error;
  if (!platform::read_regular_file(path, xml, &read_error)) {
    std::fprintf(stderr, "zelta-cli: cannot read %s: %s\n", path.c_str(),
                 read_error.reason.empty() ? "it is no regular file" : read_error.reason.c_str());
    return kExitFailure;
  }
  PrintedMessages messages;
  PrototypeTable library;
  build_prototype_table(library, line.library_dirs, messages);
  const interop::plcopen::ImportResult result = interop::plcopen::import_project(xml, library);
  if (!result.readable) {
    std::fprintf(stderr, "zelta-cli: %s:%d: %s\n", path.c_str(), result.error_line, result.error.c_str());
    return kExitFailure;
  }
  const std::string directory = line.out.empty() ? "." : line.out;
  bool any = false;
  const auto written = interop::plcopen::write_imported(result.pous, directory);
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (const std::string& warning : result.pous[i].warnings) {
      std::fprintf(stderr, "zelta-cli: %s: warning: %s\n", written[i].name.c_str(), warning.c_str());
    }
    std::printf("%s\n", interop::plcopen::report_line(written[i]).c_str());
    any = any || !written[i].path.empty();
  }
  if (!any) std::fprintf(stderr, "zelta-cli: %s: no POU could be written\n", path.c_str());
  return any ? kExitOk : kExitFailure;
}

}  // namespace zelta::editor::cli
