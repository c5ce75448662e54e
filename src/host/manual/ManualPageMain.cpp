// Writes the manual page lorvane(1) to standard output, from the same tables of
// options, keys and script commands as `lorvane --help`. Run by the build.

#include <iostream>

#include "host/common/CommandLine.h"

int main() {
  std::cout << lv::CommandLine::manualPage();
  return std::cout.good() ? 0 : 1;
}
