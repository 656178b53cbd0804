// Log storage: a mutex-guarded sink plus standard error.
#include "platform/engine/log.h"

#include <cstdio>

namespace engine {
namespace {

// Records every log line in one process-wide store and echoes it to standard error while both
// switches are on. Each access to the store takes its mutex, which is not recursive, so code
// holding it must not call back into Log. Take empties the store, so a line is handed out once,
// whether through Take or TakeTexts.
struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  bool enabled = true;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Exception:
      return "exception: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Bounded so a chatty loop in a long run cannot grow memory without end.
  constexpr size_t kMaxKept = 100000;
  // At 100000 lines the oldest 50000 go at once, so the costly shift of the rest happens rarely.
  if (state.lines.size() >= kMaxKept)
    state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKept / 2);
  state.lines.push_back({level, std::string(text), !state.enabled});
  if (state.enabled && state.echo) {
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}

bool Log::IsEnabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

std::vector<LogLine> Log::Take() {
  std::lock_guard lock(State().mutex);
  std::vector<LogLine> out;
  // Swapping empties the store without copying its lines, which keeps the lock short.
  out.swap(State().lines);
  return out;
}

std::vector<std::string> Log::TakeTexts() {
  std::vector<std::string> texts;
  for (auto& line : Take()) texts.push_back(std::move(line.text));
  return texts;
}

std::string Log::FormatTexts(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      // Empty braces fail this test and are copied as they stand, as is a placeholder whose index
      // has no argument.
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = pattern.substr(i + 1, close - i - 1);
        bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (numeric) {
          size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += args[index];
            // Resumes after the brace, so braces inside an argument are not expanded: "{0} of {1}"
            // with "3" and "5" gives "3 of 5".
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace engine
