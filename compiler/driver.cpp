#include "compiler/driver.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include "compiler/block_type.h"
#include "compiler/compile_error.h"
#include "compiler/header_writer.h"
#include "compiler/include_list.h"
#include "compiler/options.h"
#include "compiler/transliteration.h"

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

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Failure compile(const CompilerOptions& options, std::ostream& console) {
  const std::vector<std::string> include_list =
      build_include_list(options.include_paths, environment("PLCSTD"), environment("INCLUDE"));
  print_include_list(console, include_list);

  const std::string load_name = scheme_load_name(options.file_name);
  Scheme scheme;
  construct(scheme, load_name);
  if (!scheme.ok()) return CompileError{kErrorCannotOpen, load_name, scheme.status};

  HeaderSettings settings;
  settings.class_name = class_name(scheme.name(0));
  settings.full_names = options.full_names;
  settings.trace = options.debug ? &console : nullptr;
  const std::string file_name = header_file_name(settings.class_name, options.full_names);
  convert_member_names(scheme);

  console << "\nGenerating " << file_name << "\n";
  std::ofstream header(file_name);
  if (!header) return CompileError{kErrorCannotOpen, file_name};
  BlockTypeResolver resolver(include_list, options.debug ? &console : nullptr);
  if (Failure failure = write_header(scheme, settings, resolver, header)) return failure;
  header.close();
  if (!header) return CompileError{kErrorCannotOpen, file_name};
  console << "\nOk!\n";
  return std::nullopt;
}

}  // namespace

void print_error(std::ostream& console, const CompileError& error) {
  console << "\n" << error_line(error) << "\n\n";
}

int run_y7comp(const std::vector<std::string>& arguments, std::ostream& console) {
  console << kBanner;
  if (arguments.empty()) {
    console << kUsage;
    return 0;
  }
  CompilerOptions options;
  Failure failure = parse_arguments(arguments, options);
  if (!failure) failure = compile(options, console);
  if (failure) {
    print_error(console, *failure);
    return 1;
  }
  return 0;
}

}  // namespace zelta::compiler
