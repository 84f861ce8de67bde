// SPDX-License-Identifier: Apache-2.0
// How the script's `time` and `date` statements and the console's `stime`
// and `sdate` commands show the local time.
#pragma once

#include <ctime>
#include <string>

namespace zelta::basra {

// "hh:mm:ss\n"
std::string time_text(const std::tm& now);

// "dd.mm.yyyy Weekday\n", the weekday in Russian.
std::string date_text(const std::tm& now);

}  // namespace zelta::basra
