#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;
};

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
  for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (text == LogLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  bool silenced = false;
  for (LogCapture* c : s.captures) {
    c->lines_.push_back({level, std::string(text)});
    silenced = silenced || c->silence_;
  }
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
