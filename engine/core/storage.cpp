#include "engine/core/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool WriteFileAtomic(const std::string& path, std::string_view contents) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write '" + path + "': " + std::strerror(errno) + "; the old file is kept.");
    return false;
  }
  const char* p = contents.data();
  std::size_t left = contents.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  int savedErrno = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::Error("Cannot write '" + path + "': " + std::strerror(savedErrno) + "; the old file is kept.");
  }
  return ok;
}

bool AppendLine(const std::string& path, std::string_view line) {
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  if (!out) {
    Log::Error("Cannot append to '" + path + "'.");
    return false;
  }
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) Log::Error("Cannot rename '" + from + "' to '" + to + "': " + ec.message());
  return !ec;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
}

// ---------------------------------------------------------------- data folder

namespace {
std::string& DataPath() {
  static std::string path;
  return path;
}
}  // namespace

std::string DataFolder::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/outpost";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/outpost";
  return "./outpost-data";
}

const std::string& DataFolder::Path() {
  if (DataPath().empty()) SetPath(DefaultPath());
  return DataPath();
}

void DataFolder::SetPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!MakeDirectories(path)) Log::Error("Cannot create the data folder '" + path + "'.");
  DataPath() = std::move(path);
  Settings::Reload();
}

std::string DataFolder::File(std::string_view name) {
  return Path() + "/" + std::string(name);
}

// ---------------------------------------------------------------- JSON

double ShortestFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

namespace {
template <class J>
std::optional<std::int64_t> ReadIntImpl(const J& j, std::int64_t min, std::int64_t max) {
  std::int64_t v;
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
      v = static_cast<std::int64_t>(u);
    } else {
      v = j.template get<std::int64_t>();
    }
  } else if (j.is_number_float()) {
    double d = j.template get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
    v = static_cast<std::int64_t>(d);
  } else {
    return std::nullopt;
  }
  if (v < min || v > max) return std::nullopt;
  return v;
}
template <class J>
std::optional<double> ReadNumberImpl(const J& j) {
  if (!j.is_number()) return std::nullopt;
  double d = j.template get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}
}  // namespace

std::optional<std::int64_t> ReadInt(const Json& j, std::int64_t min, std::int64_t max) {
  return ReadIntImpl(j, min, max);
}
std::optional<std::int64_t> ReadInt(const OrderedJson& j, std::int64_t min, std::int64_t max) {
  return ReadIntImpl(j, min, max);
}
std::optional<double> ReadNumber(const Json& j) {
  return ReadNumberImpl(j);
}
std::optional<double> ReadNumber(const OrderedJson& j) {
  return ReadNumberImpl(j);
}

namespace {
template <class J>
std::optional<J> ParseImpl(std::string_view text, std::string* error) {
  try {
    return J::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  return ParseImpl<Json>(text, error);
}
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error) {
  return ParseImpl<OrderedJson>(text, error);
}

// ---------------------------------------------------------------- settings

namespace {
struct SettingsStore {
  OrderedJson values = OrderedJson::object();
  bool loaded = false;
  std::string loadedFrom;
};

SettingsStore& Store() {
  static SettingsStore s;
  return s;
}

std::string SettingsPath() {
  return DataFolder::File("settings.json");
}

SettingsStore& Loaded() {
  SettingsStore& s = Store();
  if (!s.loaded) {
    s.loaded = true;
    s.values = OrderedJson::object();
    s.loadedFrom = SettingsPath();
    if (auto text = ReadWholeFile(s.loadedFrom)) {
      std::string err;
      auto parsed = ParseOrderedJson(*text, &err);
      if (parsed && parsed->is_object()) {
        s.values = std::move(*parsed);
      } else {
        Log::Error("Stored settings '" + s.loadedFrom + "' are unreadable (" + err + "); starting empty.");
      }
    }
  }
  return s;
}
}  // namespace

int Settings::GetInt(const std::string& key, int defaultValue) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  auto i = ReadInt(*it, INT32_MIN, INT32_MAX);
  return i ? static_cast<int>(*i) : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  auto d = ReadNumber(*it);
  return d ? static_cast<float>(*d) : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void Settings::SetInt(const std::string& key, int value) {
  Loaded().values[key] = value;
}
void Settings::SetFloat(const std::string& key, float value) {
  Loaded().values[key] = ShortestFloat(value);
}
void Settings::SetString(const std::string& key, const std::string& value) {
  Loaded().values[key] = value;
}
bool Settings::HasKey(const std::string& key) {
  return Loaded().values.contains(key);
}
void Settings::DeleteKey(const std::string& key) {
  Loaded().values.erase(key);
}
void Settings::DeleteAll() {
  Loaded().values = OrderedJson::object();
}

void Settings::Save() {
  SettingsStore& s = Loaded();
  WriteFileAtomic(s.loadedFrom, s.values.dump(2));
}

void Settings::Reload() {
  Store().loaded = false;
}

}  // namespace engine
