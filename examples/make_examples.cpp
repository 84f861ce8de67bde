// SPDX-License-Identifier: Apache-2.0
// Writes the sample schemes of examples/ into the current directory.
#include <cstdio>
#include <string_view>

#include "core/scheme_builder.h"
#include "platform/version.h"

using namespace zelta;

namespace {

// PumpCtl: a pump with hysteresis. It starts when the level falls below Low
// and keeps running, through its own previous state, until the level rises
// above High.
int pump_ctl() {
  SchemeBuilder s("PumpCtl");
  const SourceRef level = s.input("Level", "LREAL", 0, 2);
  const SourceRef low = s.input("Low", "LREAL", 0, 4);
  const SourceRef high = s.input("High", "LREAL", 0, 6);
  const int too_low = s.block("LT", "TooLow", 10, 2, {level, low});
  const int too_high = s.block("GT", "TooHigh", 10, 6, {level, high});
  // Keep running unless too high; the run state comes back from the OR.
  const int keep = s.block("AND", "Keep", 20, 4, {unconnected(), inverted(block_output(too_high))});
  const int run = s.block("OR", "Run", 30, 2, {block_output(too_low), block_output(keep)});
  s.connect(keep, 0, block_output(run));  // feedback: last step's run state
  s.output("Run", "BOOL", 40, 2, block_output(run));
  return s.save("pumpctl.y7");
}

// pump_station: two pumps share one level; the second only helps when the
// level is very low. Shows nested block types, constants, a temp variable.
int pump_station() {
  SchemeBuilder s("pump_station");
  const SourceRef level = s.input("Level", "LREAL", 0, 2);
  const SourceRef enable = s.input("Enable", "BOOL", 0, 14);
  const SourceRef low = s.constant("LREAL", "2.5", 0, 4);
  const SourceRef high = s.constant("LREAL", "8.0", 0, 6);
  const SourceRef very_low = s.constant("LREAL", "1.0", 0, 10);
  const SourceRef alarm_level = s.constant("LREAL", "9.5", 0, 18);
  const int main_pump = s.block("PumpCtl", "Main", 10, 2, {level, low, high});
  const int help_pump = s.block("PumpCtl", "Helper", 10, 10, {level, very_low, low});
  const int motor1 = s.block("AND", "M1", 20, 2, {block_output(main_pump), enable});
  const int motor2 = s.block("AND", "M2", 20, 10, {block_output(help_pump), enable});
  const int alarm = s.block("GT", "Alarm", 20, 16, {level, alarm_level});
  const SourceRef alarm_flag = s.temp("AlarmFlag", "BOOL", block_output(alarm));
  s.output("Motor1", "BOOL", 30, 2, block_output(motor1));
  s.output("Motor2", "BOOL", 30, 10, block_output(motor2));
  s.output("Alarm", "BOOL", 36, 16, alarm_flag);
  return s.save("pump_station.y7");
}

// blinker: a NOT fed by its own output toggles every step; an ADD fed by its
// own sum counts the steps; Reset clears the count.
int blinker() {
  SchemeBuilder s("blinker");
  const SourceRef reset = s.input("Reset", "BOOL", 0, 8);
  const SourceRef one = s.constant("INT", "1", 0, 16);
  const SourceRef zero = s.constant("INT", "0", 0, 11);
  const int toggle = s.block("NOT", "Toggle", 10, 2, {unconnected()});
  s.connect(toggle, 0, block_output(toggle));
  const int count = s.block("ADD", "Count", 10, 14, {unconnected(), one});
  const int start = s.block("SEL", "Start", 20, 8, {reset, block_output(count), zero});
  s.connect(count, 0, block_output(start));
  s.output("Lamp", "BOOL", 30, 2, block_output(toggle));
  s.output("Steps", "INT", 30, 8, block_output(start));
  return s.save("blinker.y7");
}

// mixer: arithmetic on two flows: the total, the share of A in percent, the
// larger flow, and a flag when the share leaves its band.
int mixer() {
  SchemeBuilder s("mixer");
  const SourceRef a = s.input("FlowA", "LREAL", 0, 2);
  const SourceRef b = s.input("FlowB", "LREAL", 0, 4);
  const SourceRef hundred = s.constant("LREAL", "100.0", 0, 8);
  const SourceRef band_low = s.constant("LREAL", "40.0", 20, 10);
  const SourceRef band_high = s.constant("LREAL", "60.0", 20, 12);
  const int total = s.block("ADD", "Total", 10, 2, {a, b});
  const int scaled = s.block("MUL", "Scaled", 10, 6, {a, hundred});
  const int share = s.block("DIV", "Share", 20, 6, {block_output(scaled), block_output(total)});
  const int larger = s.block("MAX", "Larger", 10, 14, {a, b});
  const int under = s.block("LT", "Under", 30, 8, {block_output(share), band_low});
  const int over = s.block("GT", "Over", 30, 12, {block_output(share), band_high});
  const int out_of_band = s.block("OR", "OutOfBand", 40, 10, {block_output(under), block_output(over)});
  s.output("Total", "LREAL", 50, 2, block_output(total));
  s.output("ShareA", "LREAL", 50, 6, block_output(share));
  s.output("Larger", "LREAL", 50, 14, block_output(larger));
  s.output("OutOfBand", "BOOL", 50, 10, block_output(out_of_band));
  return s.save("mixer.y7");
}

// motor: a start/stop latch with the standard function blocks, for the full
// simulator: SR holds the run state, CTU counts the starts and asks for
// service after three, TON says when the motor has run for two seconds.
int motor() {
  SchemeBuilder s("motor");
  const SourceRef start = s.input("Start", "BOOL", 0, 2);
  const SourceRef stop = s.input("Stop", "BOOL", 0, 4);
  const SourceRef reset = s.input("Reset", "BOOL", 0, 8);
  const SourceRef service_after = s.constant("INT", "3", 0, 10);
  const SourceRef warm_up = s.constant("TIME", "T#2s", 0, 14);
  const int latch = s.block("SR", "Latch", 10, 2, {start, stop});
  const int starts = s.block("CTU", "Starts", 20, 6, {block_output(latch), reset, service_after});
  const int warm = s.block("TON", "WarmUp", 20, 12, {block_output(latch), warm_up});
  s.output("Running", "BOOL", 30, 2, block_output(latch));
  s.output("Service", "BOOL", 30, 6, block_output(starts, 0));
  s.output("StartCount", "INT", 30, 8, block_output(starts, 1));
  s.output("Warm", "BOOL", 30, 12, block_output(warm, 0));
  return s.save("motor.y7");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view argument = argc > 1 ? argv[1] : "";
  if (argument == "-h" || argument == "--help") {
    std::fputs("usage: make_examples\nWrites the sample schemes into the current folder.\n", stdout);
    return 0;
  }
  if (argument == "--version") {
    std::printf("make_examples %s\n", kVersion);
    return 0;
  }
  if (argc > 1) {
    std::fputs("usage: make_examples\n", stderr);
    return 2;
  }
  const int failures = pump_ctl() + pump_station() + blinker() + mixer() + motor();
  if (failures != 0) std::fprintf(stderr, "make_examples: a scheme could not be written\n");
  return failures == 0 ? 0 : 1;
}
