#include "boolexpr/model/translate_command.h"

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/scheme_output.h"

namespace zelta::bxe {

namespace {

void print(const std::vector<Message>& messages, std::ostream& err) {
  for (const Message& message : messages) err << message.caption << "\n" << message.text << "\n";
}

}  // namespace

int run_translate_command(const std::vector<std::string>& arguments, const view::TextMeasure& measure,
                          std::ostream& out, std::ostream& err) {
  std::string file;
  std::string directory;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "-o" && i + 1 < arguments.size()) {
      directory = arguments[++i];
    } else if (file.empty() && !arguments[i].empty() && arguments[i][0] != '-') {
      file = arguments[i];
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty()) {
    err << "usage: bxewin --translate FILE.a1 [-o DIR]\n";
    return 2;
  }
  Algorithm algorithm;
  const ReadResult read = read_algorithm_file(file, algorithm);
  if (!read.ok) {
    print(read.messages, err);
    return 1;
  }
  std::vector<Message> messages;
  const std::optional<std::string> path = write_translation(algorithm, file, directory, measure, messages);
  print(messages, err);
  if (!path) return 1;
  out << *path << "\n";
  return 0;
}

}  // namespace zelta::bxe
