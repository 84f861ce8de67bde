// SPDX-License-Identifier: Apache-2.0
// The commands of zelta-cli. Each takes the arguments after its name and
// returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace zelta::editor::cli {

int resave_command(const std::vector<std::string>& args);
int signals_command(const std::vector<std::string>& args);
int layout_command(const std::vector<std::string>& args);
int export_command(const std::vector<std::string>& args);
// "export" with an OUT ending in ".xml" writes PLCopen XML, else a picture.
int exchange_export_command(const std::vector<std::string>& args);
int import_command(const std::vector<std::string>& args);

}  // namespace zelta::editor::cli
