// Where a scenario comes from: a file, or standard input for "-".
#pragma once

#include <fstream>
#include <iosfwd>
#include <string>

namespace app {

// The script's stream (`file` opened, or standard input); null after telling `err` it cannot be read.
std::istream* OpenScript(const std::string& name, std::ifstream& file, std::ostream& err);

}  // namespace app
