// write_resource_script FILE: writes the resource script of the main dialog
// to FILE. Built and run on the build machine by the Windows build.
#include <fstream>
#include <iostream>

#include "shell/resource_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_resource_script FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << shell::resource_script(shell::main_dialog);
  out.close();
  if (!out) {
    std::cerr << "write_resource_script: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
