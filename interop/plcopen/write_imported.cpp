// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/write_imported.h"

#include <string_view>

#include "editor/document/scheme_file.h"
#include "platform/atomic_file.h"

namespace zelta::interop::plcopen {

namespace {

// A POU's name becomes a file name in the chosen folder and nowhere else: no
// folder part, no hidden or empty name, no control characters.
bool is_plain_file_name(const std::string& name) {
  // A leading point refuses "." and ".." as well as hidden names. The cast makes bytes from 0x80
  // up pass, so UTF-8 names stay as they are.
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

std::string imported_file_path(const ImportedPou& pou, const std::string& directory) {
  if (!pou.ok || !is_plain_file_name(pou.name)) return {};
  // An empty directory gives a path in the working folder ("motor.y7"). "out" gives
  // "out/motor.y7", and "out/" is not given a second slash.
  const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  return folder + pou.name + ".y7";
}

std::vector<WrittenPou> write_imported(const std::vector<ImportedPou>& pous, const std::string& directory) {
  std::vector<WrittenPou> written;
  for (const ImportedPou& pou : pous) {
    // The entry starts with the import's own reason, so a POU that is not ok keeps that reason as
    // its skip and never gets a path.
    WrittenPou line{pou.name, {}, pou.reason};
    if (pou.ok) {
      std::vector<std::uint8_t> bytes;
      const std::string path = imported_file_path(pou, directory);
      platform::SystemError error;
      // The steps run in order (name, then bytes, then writing), and only the first step that
      // fails sets the reason.
      if (path.empty()) {
        line.reason = "its name is no plain file name";
      } else if (!editor::scheme_file_bytes(pou.scheme, bytes)) {
        line.reason = "its names do not fit a Y7 name table";
      } else if (platform::write_file_atomically(
                     path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error) !=
                 platform::WriteStatus::ok) {
        // With no system reason the line is just "cannot write PATH".
        line.reason = "cannot write " + path + (error.reason.empty() ? "" : ": " + error.reason);
      } else {
        line.path = path;
      }
    }
    written.push_back(std::move(line));
  }
  return written;
}

std::string report_line(const WrittenPou& pou) {
  // Only the path decides the form, so a written POU never shows its reason.
  return pou.path.empty() ? pou.name + ": skipped: " + pou.reason : pou.name + ": written to " + pou.path;
}

}  // namespace zelta::interop::plcopen
