// The engine's log: levelled lines to standard error, and to an in-memory sink that tests and the scenario
// driver read. The enable switch silences standard error only; the sink keeps every line (marked suppressed).
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
  bool suppressed;  // written while the log output was switched off
};

// Process-wide like the standard error it writes to; safe from any thread.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }
  static void Write(LogLevel level, std::string_view text);

  // The game's switch: off stops standard error output until switched on again.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  // Quiet keeps standard error clean in tests; the sink still records.
  static void SetEchoToStderr(bool echo);

  // Lines recorded since the last Take (all levels, suppressed ones included).
  static std::vector<LogLine> Take();
  // Plain texts recorded since the last Take.
  static std::vector<std::string> TakeTexts();
  static void Clear() { Take(); }

  // "{0} of {1}" with each placeholder replaced by the argument's text.
  template <typename... Args>
  static std::string Format(std::string_view pattern, const Args&... args) {
    std::vector<std::string> texts{ToText(args)...};
    return FormatTexts(pattern, texts);
  }
  static std::string FormatTexts(std::string_view pattern, const std::vector<std::string>& args);

 private:
  template <typename T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }
};

}  // namespace engine
