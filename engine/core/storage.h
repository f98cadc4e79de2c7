#pragma once
// Files, the persistent data folder, JSON helpers and stored settings.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// --- Files
bool FileExists(const std::string& path);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Writes a temporary file beside `path`, flushes it and renames it over `path`, so a crash or a
// full disk never leaves half a file. On failure logs an error, keeps the old file, returns false.
bool WriteFileAtomic(const std::string& path, std::string_view contents);
// Appends one line (a newline is added); false and an error line on failure.
bool AppendLine(const std::string& path, std::string_view line);
bool RenameFile(const std::string& from, const std::string& to);
bool MakeDirectories(const std::string& path);

// --- The persistent data folder: set from the command line, else the user's data directory
// ($XDG_DATA_HOME/outpost, or ~/.local/share/outpost). Never ends with a separator.
class DataFolder {
 public:
  static const std::string& Path();
  static void SetPath(std::string path);  // created when missing
  static std::string DefaultPath();
  // Path + "/" + name.
  static std::string File(std::string_view name);
};

// --- JSON helpers
// The shortest decimal text that reads back as the same float: 0.1f is written 0.1.
double ShortestFloat(float value);
// Reads a number that must fit an int; nothing for another type or an out-of-range value.
std::optional<std::int64_t> ReadInt(const Json& j, std::int64_t min, std::int64_t max);
std::optional<std::int64_t> ReadInt(const OrderedJson& j, std::int64_t min, std::int64_t max);
std::optional<double> ReadNumber(const Json& j);
std::optional<double> ReadNumber(const OrderedJson& j);
// Parses without throwing; nothing and `error` filled on failure.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr);

// --- Stored settings: int, float and text values by key, kept in the data folder's
// "settings.json", written on Save and at quit.
class Settings {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // Drops what is in memory and reads the file again (the data folder may have changed).
  static void Reload();
};

}  // namespace engine
