/*
 * Passes each message along one path: its text is escaped, copied to every registered capture,
 * then printed to stderr if the level is high enough and no capture silences it. Captures enter a
 * shared list when built and leave it when destroyed, so the list holds only live ones.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  // Not owned: each capture adds and removes its own pointer.
  std::vector<LogCapture*> captures;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  // Compares against LogLevelName, so parsing and printing share one spelling. The match is
  // case-sensitive, and `out` stays untouched on failure.
  for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (text == LogLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

std::string EscapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // As a signed char, a byte from 0x80 up would be negative and fail the 0x20 test below,
    // escaping ordinary UTF-8 text.
    const auto c = static_cast<unsigned char>(text[i]);
    // C1 controls arrive UTF-8 encoded as 0xC2 0x80..0x9F; some terminals act on them too.
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out += static_cast<char>(c);
      continue;
    }
    const unsigned char code = c1 ? static_cast<unsigned char>(text[++i]) : c;
    switch (code) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c1 ? "\\u00" : "\\x";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
  LogState& s = State();
  // One call is one line: nothing in it, outside text included, can start another line or steer
  // the terminal.
  const std::string text = EscapeForLog(raw);
  bool silenced = false;
  // The loop runs to its end even after one capture silences the console, so every capture gets
  // the line.
  for (LogCapture* c : s.captures) {
    c->lines_.push_back({level, text});
    silenced = silenced || c->silence_;
  }
  // With the console level at Off (3), even an Error (2) fails this test.
  if (!silenced && level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                 text.data());
  }
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
  return State().consoleLevel;
}

LogCapture::LogCapture(bool silenceConsole) : silence_(silenceConsole) {
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = State().captures;
  // Erases by value, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace engine
