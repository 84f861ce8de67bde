// SPDX-License-Identifier: Apache-2.0
// Where the document publishes the diagram's signals after every load and
// save: the oscillograph implements it. Names and types are code page 1251.
#pragma once

#include <string>

namespace zelta::editor {

class SignalList {
 public:
  virtual ~SignalList() = default;
  // SAVED is 1 after a save, 0 after a load; PATH is the file the diagram was
  // read from (empty for one never read).
  virtual void scheme_saved_or_loaded(int saved, const std::string& path) = 0;
  virtual void set_size(int count) = 0;
  virtual void set_item(int index, const std::string& name, const std::string& type) = 0;
};

}  // namespace zelta::editor
