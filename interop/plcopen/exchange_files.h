// SPDX-License-Identifier: Apache-2.0
// The exchange as the user sees it, from file to files: what zelta-cli and
// the editor window both run, so that they read, write and refuse alike.
#pragma once

#include <string>
#include <vector>

#include "editor/document/prototype_table.h"
#include "editor/document/scheme.h"
#include "interop/plcopen/import.h"
#include "interop/plcopen/write_imported.h"

namespace zelta::interop::plcopen {

// The POU name a scheme file goes out under: its file name up to the
// extension, so that importing the project writes a file of the same name.
std::string pou_name_of(const std::string& scheme_path);

enum class ExportStatus { ok, refused, cannot_write };

// Writes SCHEME as the POU NAME with the block types it places to PATH,
// replacing it whole or not at all. ERROR says why when not ok: the
// exporter's reason (refused) or "cannot write PATH: reason".
ExportStatus export_file(const editor::Scheme& scheme, const std::string& name, const editor::PrototypeTable& types,
                         const std::string& path, std::string& error);

struct ProjectFile {
  bool read = false;
  // When not read: "cannot read PATH: reason" or "PATH:LINE: what is wrong".
  std::string error;
  std::vector<ImportedPou> pous;
};

// Reads the project at PATH; block types not in it are looked up in LIBRARY.
// Its POUs are then written with write_imported.
ProjectFile read_project_file(const std::string& path, const editor::PrototypeTable& library);

// The files of DIRECTORY that writing POUS would replace.
std::vector<std::string> files_replaced(const std::vector<ImportedPou>& pous, const std::string& directory);

// The first file written; empty when every POU was skipped.
std::string first_written(const std::vector<WrittenPou>& written);

}  // namespace zelta::interop::plcopen
