// SPDX-License-Identifier: Apache-2.0
#include "tests/packaging/installed_tree.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/core/run_program.h"

namespace zelta::packaging {

namespace fs = std::filesystem;

namespace {

// Splits the text on whitespace. An empty list macro gives an empty vector, and then the tests
// that loop over it check nothing.
std::vector<std::string> words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

}  // namespace

std::vector<std::string> built_programs() { return words(ZELTA_BUILT_PROGRAMS); }
std::vector<std::string> built_libraries() { return words(ZELTA_BUILT_LIBRARIES); }
std::vector<std::string> built_desktop_programs() { return words(ZELTA_BUILT_DESKTOP_PROGRAMS); }

// An exact, case-sensitive match of whole entries, so "zelta" does not match "zelta-cli".
bool is_built(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& entry : list) {
    if (entry == name) return true;
  }
  return false;
}

fs::path fresh_folder(const char* stem) {
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string and is passed
  // through data().
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  // The programs find their files through their resolved path: a canonical
  // folder lets the tests compare those paths as they are.
  return fs::canonical(::mkdtemp(pattern.data()));
}

std::string read_text(const fs::path& file) {
  // Binary mode returns the bytes unchanged, which the gzip header checks rely on. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

InstalledTree::InstalledTree() : root_(fresh_folder("zelta-destdir")) {
  // Because of 2>&1, cmake's errors reach the log together with its output, so a failed install
  // shows both in the SetUp message.
  const testing_support::ProgramRun run = testing_support::run_program(
      "DESTDIR='" + root_.string() + "' '" ZELTA_CMAKE "' --install '" ZELTA_BUILD_DIR "' --prefix /usr 2>&1");
  ok_ = run.exit_code == 0;
  log_ = run.out;
}

InstalledTree::~InstalledTree() { fs::remove_all(root_); }

std::set<std::string> InstalledTree::files() const {
  std::set<std::string> out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    // Directories are skipped, but a symbolic link to a directory is kept as one entry. This
    // matches a tar listing where only names ending in '/' are dropped.
    if (entry.is_directory() && !entry.is_symlink()) continue;
    out.insert("./" + fs::relative(entry.path(), root_).string());
  }
  return out;
}

Outcome run_clean(const fs::path& folder, const std::string& command, const std::string& extra) {
  const fs::path err_file = fresh_folder("zelta-err") / "err";
  // env -i starts from an empty environment. The extra words come after the fixed assignments and
  // before the command, so env takes them as assignments too. Stderr goes to a file of its own so
  // that it can be read separately from stdout.
  const testing_support::ProgramRun run = testing_support::run_program(
      "cd '" + folder.string() + "' && env -i PATH=/usr/bin:/bin HOME='" + folder.string() +
      "' QT_QPA_PLATFORM=offscreen " + extra + " " + command + " 2>'" + err_file.string() + "'");
  Outcome result{run.exit_code, run.out, read_text(err_file)};
  // Removes the folder made for the error file, not just the file itself.
  fs::remove_all(err_file.parent_path());
  return result;
}

ExampleCopy::ExampleCopy(const InstalledTree& tree) : path_(fresh_folder("zelta-examples")) {
  // Copies the whole examples tree, subfolders included.
  fs::copy(tree.examples(), path_, fs::copy_options::recursive);
}

ExampleCopy::~ExampleCopy() { fs::remove_all(path_); }

}  // namespace zelta::packaging
