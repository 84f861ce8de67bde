// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/translate_command.h"

#include <getopt.h>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/scheme_output.h"
#include "platform/argument_vector.h"

namespace zelta::bxe {

namespace {

// Each message becomes two lines, the caption and then the text, with nothing between one box and
// the next.
void print(const std::vector<Message>& messages, std::ostream& err) {
  for (const Message& message : messages) err << message.caption << "\n" << message.text << "\n";
}

}  // namespace

int run_translate_command(const std::vector<std::string>& arguments, const view::TextMeasure& measure,
                          std::ostream& out, std::ostream& err) {
  platform::ArgumentVector vector("bxewin --translate", arguments);
  opterr = 0;  // a wrong line is answered with the usage
  std::string directory;
  bool line_ok = true;
  // Any option other than -o marks the line bad, including -o without a value, which getopt
  // reports as '?' here. When -o is repeated, the last directory wins.
  for (int c; (c = getopt(vector.argc(), vector.argv(), "o:")) != -1;) {
    if (c == 'o') {
      directory = optarg;
    } else {
      line_ok = false;
    }
  }
  // Exactly one operand is accepted. No file, or two files, gives the usage and exit code 2.
  const std::vector<std::string> files = vector.operands();
  if (!line_ok || files.size() != 1) {
    err << "usage: bxewin --translate FILE.a1 [-o DIR]\n";
    return 2;
  }
  const std::string& file = files[0];
  Algorithm algorithm;
  // A read failure prints the reader's messages and returns 1 before any translation starts.
  const ReadResult read = read_algorithm_file(file, algorithm);
  if (!read.ok) {
    print(read.messages, err);
    return 1;
  }
  std::vector<Message> messages;
  const std::optional<std::string> path = write_translation(algorithm, file, directory, measure, messages);
  // Warnings are printed even when writing succeeds, so `err` can hold text while the exit code is
  // 0.
  print(messages, err);
  if (!path) return 1;
  out << *path << "\n";
  return 0;
}

}  // namespace zelta::bxe
