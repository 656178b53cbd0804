// Child program of the preference store's crash test: writes k0..k9 in turn, generation after generation, and
// reports "KEY GENERATION" on standard output after each write has returned. Its parent kills it with
// SIGKILL.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace {

// Twin of ExpectedValue in preferences_test.cpp: a torn write shows up as a mismatch. Lengths span one to two
// database pages, so some values live in overflow pages.
std::string Value(long generation, int key) {
  std::string value = std::to_string(generation) + "/" + std::to_string(key) + ":";
  const size_t length = 200 + (generation * 7919 + key * 104729L) % 6000;
  for (size_t i = value.size(); i < length; ++i) {
    value += char('a' + (generation + key + i * 13) % 26);
  }
  return value;
}

// One write() per line: a line in the pipe is whole even if the process dies right after.
void Report(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
    std::_Exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefs_writer FILE FIRST_GENERATION\n");
    return 2;
  }
  auto prefs = engine::Preferences::Open(argv[1]);
  if (!prefs) {
    return 1;
  }
  Report("open");
  for (long generation = std::atol(argv[2]);; ++generation) {
    for (int key = 0; key < 10; ++key) {
      prefs->SetString("k" + std::to_string(key), Value(generation, key));
      Report(std::to_string(key) + " " + std::to_string(generation));
    }
  }
}
