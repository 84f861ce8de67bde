// SPDX-License-Identifier: Apache-2.0
#include "core/scheme_dump.h"

#include <cstdarg>
#include <cstdio>

namespace zelta {

namespace {

// The format attribute lets GCC and Clang check each call's arguments against its format string.
void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void append(std::string& out, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the whole text needs, not what fitted, so a value of 1024 or more
  // means the line was cut short.
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < static_cast<int>(sizeof line)) {
    out += line;
    return;
  }
  // Names may be long; format again into a buffer that fits.
  std::string wide(static_cast<std::size_t>(length) + 1, '\0');
  // The first pass used up the argument list, so it is started again before the second.
  va_start(args, format);
  std::vsnprintf(wide.data(), wide.size(), format, args);
  va_end(args);
  // The buffer held one byte more for the terminating null; resizing drops it.
  wide.resize(static_cast<std::size_t>(length));
  out += wide;
}

}  // namespace

std::string dump_scheme(const Scheme& s, bool with_links) {
  std::string out;
  // Every name goes through Scheme::name, so an index the table lacks prints as an empty name
  // instead of reading past the table.
  auto name = [&s](std::size_t index) { return s.name(index).c_str(); };

  append(out, "\nBLOCK <%s> :\n", name(0));
  out += "-----------------------\n";
  // Names are listed from 1, because name 0 is the heading printed above.
  for (std::size_t i = 1; i < s.names.size(); ++i) append(out, "%u - <%s>\n", unsigned(i), name(i));

  out += "\nINPUTS:\n";
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const InputRec& r = s.inputs[i];
    append(out, "%u - <%s>:<%s> (%u:%u)\n", unsigned(i), name(r.name), name(r.type), r.x, r.y);
  }
  out += "\nOUTPUTS:\n";
  for (std::size_t i = 0; i < s.outputs.size(); ++i) {
    const OutputRec& r = s.outputs[i];
    append(out, "%u - <%s>:<%s> (%u:%u) |%u,%u,%u|\n", unsigned(i), name(r.name), name(r.type), r.x, r.y, r.source.mode,
           r.source.kind, r.source.index);
  }
  out += "\nBLOCKS:\n";
  for (std::size_t i = 0; i < s.blocks.size(); ++i) {
    const BlockRec& r = s.blocks[i];
    append(out, "%u - <%s>:<%s> (%u:%u) ", unsigned(i), name(r.name), name(r.type), r.x, r.y);
    for (const SourceRef& pin : r.pins) append(out, "|%u,%u,%u| ", pin.mode, pin.kind, pin.index);
    out += "\n";
  }
  out += "\nCONSTS:\n";
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    const ConstRec& r = s.constants[i];
    // A constant prints its value text first and then its type name.
    append(out, "%u - <%s>:<%s> (%u:%u)\n", unsigned(i), name(r.text), name(r.type), r.x, r.y);
  }
  out += "\nTEMP VARS:\n";
  for (std::size_t i = 0; i < s.temps.size(); ++i) {
    const TempVarRec& r = s.temps[i];
    append(out, "%u - <%s>:<%s> |%u,%u,%u|\n", unsigned(i), name(r.name), name(r.type), r.source.mode, r.source.kind,
           r.source.index);
  }
  if (with_links) {
    out += "\nLINKS:\n";
    for (std::size_t i = 0; i < s.links.size(); ++i) {
      const Link& l = s.links[i];
      // An inverted link shows 'o' in its arrow, as in "-o->", and a feedback link is marked "obr"
      // at the end of its line.
      append(out, "%u (%u) (%u:%u) -%c-> (%u:%u) %s\n", unsigned(i), l.order, l.source_kind, l.source_index,
             l.mode == kLinkInverted ? 'o' : '-', l.sink_kind, l.sink_index, l.feedback ? "obr" : "");
    }
  }
  return out;
}

}  // namespace zelta
