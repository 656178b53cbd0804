/*
 * Gives out a borrowed stream: standard input, or the caller's `file`, which must outlive the
 * reading.
 */
#include "app/script_file.h"

#include <iostream>

namespace app {

std::istream* OpenScript(const std::string& name, std::ifstream& file, std::ostream& err) {
  if (name == "-") return &std::cin;
  file.open(name);
  if (!file) {
    err << name << ": cannot open the script" << std::endl;
    return nullptr;
  }
  return &file;
}

}  // namespace app
