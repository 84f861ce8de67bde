// SPDX-License-Identifier: Apache-2.0
#include "compiler/driver.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>

#include "compiler/block_type.h"
#include "compiler/compile_error.h"
#include "compiler/header_writer.h"
#include "compiler/include_list.h"
#include "compiler/options.h"
#include "compiler/transliteration.h"
#include "platform/atomic_file.h"
#include "platform/version.h"

namespace zelta::compiler {

namespace {

constexpr const char* kBanner =
    "\nY7 CROSSCOMPILER v1.0.10 (c) Norvath, 2001-2025\n"
    "Norvath: the Zelta FBD toolset\n"
    "Written by the Zelta developers\n"
    "\n";

constexpr const char* kUsage =
    "Usage:\tY7COMP [options] FILE.Y7\n\n"
    "\toptions :\n\n"
    "\t-d\t: debug mode\n"
    "\t-iPATH\t: set include path (for Y7)\n"
    "\t-f\t: use full name for file\n"
    "\t-c1\t: C++ output mode (default)\n"
    "\n";

// An unset variable gives no value, which is different from an empty one.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The header is named after the scheme's own name, which comes from the file:
// a name that could lead out of the working folder, or names no file, is
// refused before anything is written.
bool is_safe_header_stem(const std::string& name) {
  // Refuses empty, ".", ".." and any name holding a slash or backslash, so "../x" fails.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Replaces the header only with the whole text, so a failed write keeps the
// old header.
Failure save_header(const std::string& file_name, const std::string& text) {
  // A file that cannot be created reports error 3, like an unreadable input; any other failed
  // write reports error 7.
  switch (platform::write_file_atomically(file_name, text)) {
    case platform::WriteStatus::ok: return std::nullopt;
    case platform::WriteStatus::cannot_create: return CompileError{kErrorCannotOpen, file_name};
    default: return CompileError{kErrorCannotWrite, file_name};
  }
}

Failure compile(const CompilerOptions& options, std::ostream& console) {
  // Built from the -i paths and the PLCSTD and INCLUDE variables, and printed before the scheme is
  // read.
  const std::vector<std::string> include_list =
      build_include_list(options.include_paths, environment("PLCSTD"), environment("INCLUDE"));
  print_include_list(console, include_list);

  const std::string load_name = scheme_load_name(options.file_name);
  Scheme scheme;
  construct(scheme, load_name);
  // The reader's status is carried as the reader code at the end of the error line.
  if (!scheme.ok()) return CompileError{kErrorCannotOpen, load_name, scheme.status};

  // The scheme's own name is checked before anything is generated. An empty name is reported
  // without a detail.
  if (const std::string& name = scheme.name(0); !is_safe_header_stem(name)) {
    return CompileError{kErrorBadSchemeName, name.empty() ? std::nullopt : std::optional<std::string>(name)};
  }
  HeaderSettings settings;
  settings.class_name = class_name(scheme.name(0));
  settings.full_names = options.full_names;
  settings.locals = options.locals;
  settings.trace = options.debug ? &console : nullptr;
  const std::string file_name = header_file_name(settings.class_name, options.full_names);
  // Runs after the class and file names have been derived from name 0, and before the header is
  // generated.
  convert_member_names(scheme);

  console << "\nGenerating " << file_name << "\n";
  std::ostringstream header;
  BlockTypeResolver resolver(include_list, options.debug ? &console : nullptr);
  // The whole header is built in memory first, so a generation failure writes nothing and leaves
  // any existing header as it was.
  if (Failure failure = write_header(scheme, settings, resolver, header)) return failure;
  if (Failure failure = save_header(file_name, header.str())) return failure;
  console << "\nOk!\n";
  return std::nullopt;
}

// Matches whole arguments only, so "--version=1" does not count as "--version".
bool has_argument(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> wanted) {
  return std::ranges::any_of(
      arguments, [&](const std::string& argument) { return std::ranges::find(wanted, argument) != wanted.end(); });
}

}  // namespace

void print_error(std::ostream& console, const CompileError& error) { console << "\n" << error_line(error) << "\n\n"; }

// Returns 0 for the version, for help, for an empty line and for a successful compile, and 1 for
// any parse or compile failure.
int run_y7comp(const std::vector<std::string>& arguments, std::ostream& console) {
  // Asking for help or the version wins over whatever else the line holds.
  if (has_argument(arguments, {"--version"})) {
    // This check comes before the banner, so "--version" prints a single line.
    console << "y7comp " << kVersion << "\n";
    return 0;
  }
  console << kBanner;
  if (arguments.empty() || has_argument(arguments, {"-h", "--help"})) {
    console << kUsage;
    return 0;
  }
  CompilerOptions options;
  Failure failure = parse_arguments(arguments, options);
  // Compilation starts only when the options parse. Both kinds of failure print the same form of
  // error line.
  if (!failure) failure = compile(options, console);
  if (failure) {
    print_error(console, *failure);
    return 1;
  }
  return 0;
}

}  // namespace zelta::compiler
