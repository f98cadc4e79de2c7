#pragma once
// Files, the persistent data folder, JSON helpers and stored settings.
#include <cstddef>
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
// Larger files than this are refused by ReadWholeFile unless the caller says otherwise.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
// The whole of a regular file, or nothing when it is missing, not a regular file (a folder, a
// FIFO, a device), larger than `maxBytes`, or cannot be read; `error`, when given, says why.
// Never blocks on a FIFO and never reads without end from a device.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes,
                                         std::string* error = nullptr);
// Writes a new temporary file with a unique name beside `path` (created exclusively, so a link
// planted there is never followed), flushes it, renames it over `path` and flushes the folder, so
// a crash or a full disk never leaves half a file. On failure logs an error, keeps the old file,
// returns false.
bool WriteFileAtomic(const std::string& path, std::string_view contents);
// Creates `path` holding `contents`; fails (without logging) when anything is there already, a
// link included.
bool WriteNewFile(const std::string& path, std::string_view contents);
// Writes `contents` to a new file named `path` + `suffix`, or with ".1", ".2"... appended when that
// name is taken; returns the name written, or empty (and logs) when no copy could be made.
std::string WriteAsideCopy(const std::string& path, std::string_view suffix, std::string_view contents);
// Appends one line (a newline is added) to a regular file, created when missing; a link or
// anything but a regular file there is refused. False and an error line on failure.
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
// Parses without throwing; nothing and `error` filled on failure. Text nested deeper than
// `maxDepth` arrays and objects is refused while parsing, before a document is built. The document
// is built without copying values, so deep nesting costs time in proportion to the text.
inline constexpr int kMaxJsonDepth = 256;
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              int maxDepth = kMaxJsonDepth);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr,
                                            int maxDepth = kMaxJsonDepth);

// --- Stored settings: int, float and text values by key, kept in the data folder's
// "settings.json", written on Save and at quit. A file that cannot be read is copied aside
// ("settings.json.unreadable") before anything replaces it.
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
  // False (and an error logged) when the file could not be written.
  static bool Save();
  // Drops what is in memory and reads the file again (the data folder may have changed).
  static void Reload();
};

}  // namespace engine
