// The process-image map of a controller folder: its MOX.INI and the scheme
// that the "[a_user]" section names, both read from the folder.
#pragma once

#include <string>

#include "sender/ctl/io_map.h"

namespace zelta::sender {

// MOX.INI and the scheme are found as the controller finds its files: their
// names matched ignoring case.
IoMapResult load_io_map(const std::string& folder);

}  // namespace zelta::sender
