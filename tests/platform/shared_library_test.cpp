// SPDX-License-Identifier: Apache-2.0
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace zelta::platform {
namespace {

// The C maths library is on every system this runs on.
constexpr const char* kMathLibrary = "libm.so.6";

// The export comes back untyped and is cast to the type of cos before it is called.
TEST(SharedLibrary, BindsExportsByName) {
  LibraryHandle library = open_library(kMathLibrary);
  ASSERT_NE(library, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(library_export(library, "cos"));
  ASSERT_NE(cosine, nullptr);
  // cos(0.0) is exactly 1.0, so comparing the doubles for equality is fine.
  EXPECT_EQ(cosine(0.0), 1.0);
  // An unknown export gives null rather than failing.
  EXPECT_EQ(library_export(library, "no_such_export"), nullptr);
  close_library(library);
}

TEST(SharedLibrary, FailsSoftlyWithTheLoadersReason) {
  // SystemError collects the reason when a call fails.
  SystemError error;
  EXPECT_EQ(open_library("no-such-library.so", &error), nullptr);
  // The reason names the library that could not be loaded.
  EXPECT_NE(error.reason.find("no-such-library.so"), std::string::npos) << error.reason;
  // A folder cannot be loaded either; the error argument can be left out.
  EXPECT_EQ(open_library("/"), nullptr);
  // A null handle is refused with a reason instead of being passed on.
  EXPECT_EQ(library_export(nullptr, "cos", &error), nullptr);
  EXPECT_FALSE(error.reason.empty());
  // Closing a null handle does nothing.
  close_library(nullptr);

  LibraryHandle math = open_library(kMathLibrary);
  ASSERT_NE(math, nullptr);
  // Cleared so that the check below sees only this call's reason.
  error = {};
  EXPECT_EQ(library_export(math, "no_such_export", &error), nullptr);
  EXPECT_NE(error.reason.find("no_such_export"), std::string::npos) << error.reason;
  close_library(math);
}

TEST(SharedLibrary, TakesABareNameFromTheCurrentFolderFirst) {
  // A copy of the maths library under a name no system folder holds.
  LibraryHandle math = open_library(kMathLibrary);
  ASSERT_NE(math, nullptr);
  Dl_info info{};
  // dladdr gives the path of the file holding cos, which is copied below under a new name.
  ASSERT_NE(::dladdr(library_export(math, "cos"), &info), 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "zelta-library-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  std::filesystem::copy_file(info.dli_fname, dir / "copied-math.so");
  // The copy is loaded by a bare name from this folder, so this folder must be the current one.
  std::filesystem::current_path(dir);

  // A name with no slash is looked for in the current folder before any system folder.
  LibraryHandle copy = open_library("copied-math.so");
  EXPECT_NE(copy, nullptr);
  EXPECT_NE(library_export(copy, "sin"), nullptr);

  close_library(copy);
  close_library(math);
  // Goes back to the previous folder before removing the temporary one.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelta::platform
