#pragma once
// The engine log: information, warning and error lines to stderr, plus capturing sinks for tests.
// Every line is written with its control characters escaped, so outside text cannot forge lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

std::string_view LogLevelName(LogLevel level);
// Parses "info", "warning", "error" or "off"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// Control characters (C0, DEL, C1) written as \n, \r, \t, \x1b or \u009b; everything else kept.
std::string EscapeForLog(std::string_view text);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are not printed to stderr; capture sinks still see every line.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
};

// Records every line written while it lives. Tests use it to assert on messages and to silence
// the console for errors they provoke on purpose.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  int Count(LogLevel level) const;
  // True when some line of the level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  bool silence_;
};

}  // namespace engine
