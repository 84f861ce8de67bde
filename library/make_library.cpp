// make_library FOLDER: writes the block type files of the standard function
// blocks into FOLDER, which must exist.
#include <cstdio>

#include "library/prototype.h"
#include "platform/file_size_signal.h"

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  if (argc != 2) {
    std::fputs("usage: make_library FOLDER\n", stderr);
    return 2;
  }
  const int result = zelta::library::write_prototypes(argv[1]);
  if (result != 0) {
    std::fprintf(stderr, "make_library: cannot write the block type files into %s (%d)\n", argv[1], result);
    return 1;
  }
  return 0;
}
