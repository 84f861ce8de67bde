#include "interop/plcopen/write_imported.h"

#include <string_view>

#include "editor/document/scheme_file.h"
#include "platform/atomic_file.h"

namespace zelta::interop::plcopen {

std::vector<WrittenPou> write_imported(const std::vector<ImportedPou>& pous, const std::string& directory) {
  std::vector<WrittenPou> written;
  const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (const ImportedPou& pou : pous) {
    WrittenPou line{pou.name, {}, pou.reason};
    if (pou.ok) {
      std::vector<std::uint8_t> bytes;
      const std::string path = folder + pou.name + ".y7";
      platform::SystemError error;
      if (!editor::scheme_file_bytes(pou.scheme, bytes)) {
        line.reason = "its names do not fit a Y7 name table";
      } else if (platform::write_file_atomically(
                     path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error) !=
                 platform::WriteStatus::ok) {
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
  return pou.path.empty() ? pou.name + ": skipped: " + pou.reason : pou.name + ": written to " + pou.path;
}

}  // namespace zelta::interop::plcopen
