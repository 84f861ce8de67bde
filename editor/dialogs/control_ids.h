// SPDX-License-Identifier: Apache-2.0
// Every control of the editor's dialogs carries its numeric id as its object
// name, "id1008", so tests and the debug session find it.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

inline QString id_name(int id) { return QStringLiteral("id%1").arg(id); }

// Names are held as code page 1251 bytes and shown as Unicode.
inline QString shown(std::string_view cp1251) { return QString::fromStdString(cp1251_to_utf8(cp1251)); }
inline std::string held(const QString& text) { return utf8_to_1251_lossy(text.toStdString()); }

}  // namespace zelta::editor
