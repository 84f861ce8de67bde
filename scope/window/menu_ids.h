// SPDX-License-Identifier: Apache-2.0
// Command ids of the oscillograph's pop-up menu, pages and controls; each is
// also the objectName "idN" of its action or control.
#pragma once

#include <QString>

namespace zelta::scope {

inline constexpr int kIdChannels = 1000;      // "Параметры каналов"
inline constexpr int kIdRecording = 1001;     // "Параметры записи в файл"
inline constexpr int kIdGeneral = 1002;       // "Общие параметры"
inline constexpr int kIdCursor = 1003;        // "Выводить курсор"
inline constexpr int kIdRecordToFile = 1004;  // "Записывать в файл"

// Dialog ids of the pages.
inline constexpr int kIdChannelPage = 1000;
inline constexpr int kIdGeneralPage = 1006;
inline constexpr int kIdRecordingPage = 1007;

inline QString id_name(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace zelta::scope
