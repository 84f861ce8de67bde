// y7make: compiles every scheme of a project with y7comp.
#include <iostream>
#include <string>
#include <vector>

#include "make/build_driver.h"

int main(int argc, char** argv) {
  return zelta::make::run_y7make(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
