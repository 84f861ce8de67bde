// SPDX-License-Identifier: Apache-2.0
#include "scope/window/settings_store.h"

#include <QSettings>
#include <algorithm>

namespace zelta::scope {

namespace {

// The stored values by name, each pointing at its field.
template <typename F>
void for_each_value(Settings& s, F&& f) {
  // Load and save both walk this one list, so each key is read and written under the same name and
  // with the same field.
  f("Color_BackGround", s.background);
  f("Color_Grid", s.grid);
  f("Color_Null", s.zero);
  f("Color_Line", s.line);
  f("Color_Alarm", s.alarm);
  f("Color_Cursor", s.cursor);
  f("Color_Name", s.name);
  f("Color_Type", s.type);
  f("Color_Value", s.value);
  f("Color_Select", s.colour_select);
  f("Name_OutName", s.show_name);
  f("Name_OutType", s.show_type);
  f("Name_Align", s.name_align);
  f("Grid_Type", s.grid_type);
  f("Grid_Tick", s.tick);
  f("Buffer_Size", s.buffer_size);
}

}  // namespace

// Each key is read as an integer. A missing or non-numeric one keeps the Settings default and sets
// dirty, so the next save writes the full set.
Settings load_settings() {
  Settings settings;
  QSettings store("Norvath", "Kelvor");
  store.beginGroup("OSC");
  for_each_value(settings, [&](const char* name, auto& field) {
    const QVariant value = store.value(name);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!value.isValid() || !ok) {
      settings.dirty = true;
      return;
    }
    // The number is narrowed to the field's own type, then range-checked below.
    field = static_cast<std::remove_reference_t<decltype(field)>>(number);
  });
  // Values edited by hand must not break the drawing.
  settings.tick = clamp_tick(settings.tick);
  settings.buffer_size = clamp_buffer_size(settings.buffer_size);
  // Enumerated indices are pinned into their ranges; a stored 99 for the colour index becomes
  // kColourCount - 1.
  settings.colour_select = std::clamp(settings.colour_select, 0, kColourCount - 1);
  settings.name_align = std::clamp(settings.name_align, 0, static_cast<int>(kAlignRight));
  settings.grid_type = std::clamp(settings.grid_type, 0, static_cast<int>(kGridBands));
  return settings;
}

// Every field is written as qlonglong, matching what load_settings reads back, then flushed with
// sync before dirty is cleared.
void save_settings(Settings& settings) {
  if (!settings.dirty) return;
  QSettings store("Norvath", "Kelvor");
  store.beginGroup("OSC");
  for_each_value(settings, [&](const char* name, auto& field) { store.setValue(name, static_cast<qlonglong>(field)); });
  store.sync();
  settings.dirty = false;
}

}  // namespace zelta::scope
