// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/clock_text.h"

#include <array>
#include <cstdio>

namespace zelta::basra {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                                                  "Четверг",     "Пятница",     "Суббота"};

}  // namespace

std::string time_text(const std::tm& now) {
  char text[64];
  // A two-digit field for each part: 9, 5 and 7 give "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d\n", now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

std::string date_text(const std::tm& now) {
  char text[96];
  // A negative weekday falls back to index 0, and any value above 6 wraps modulo 7, so the table
  // index stays within 0 to 6.
  const int weekday = now.tm_wday >= 0 ? now.tm_wday % 7 : 0;
  // tm_mon counts from 0 and tm_year from 1900, hence the two offsets; the buffer leaves room for
  // the weekday's two-byte Cyrillic letters.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %s\n", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900,
                kWeekdays[static_cast<std::size_t>(weekday)]);
  return text;
}

}  // namespace zelta::basra
