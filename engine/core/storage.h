#pragma once
// Files, the persistent data folder, JSON helpers and stored settings.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// --- Files
bool FileExists(const std::string& path);
// Larger files than this are refused by ReadWholeFile unless the caller says otherwise.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
// The whole of a regular file, or nothing when it is missing, not a regular file (a folder, a
// FIFO, a device), larger than `maxBytes`, or cannot be read; `error`, when given, says why.
// Never blocks on a FIFO and never reads without end from a device. When the open or a read
// failed, errno says why (EACCES: another user's file).
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes,
                                         std::string* error = nullptr);
// Writes a new temporary file with a unique name beside `path` (created exclusively, so a link
// planted there is never followed), flushes it, renames it over `path` and flushes the folder, so
// a crash or a full disk never leaves half a file. A file replaced keeps its owner and mode where
// the process may set them. On failure logs an error, keeps the old file, returns false.
bool WriteFileAtomic(const std::string& path, std::string_view contents);
// The name WriteFileAtomic gives its temporary: `name` + ".tmp." + six letters or digits.
bool IsTemporaryOf(std::string_view fileName, std::string_view name);
// Removes, in `folder`, the temporaries WriteFileAtomic left for `name` when the program was
// killed mid-write: only regular files of that exact pattern, never a link. Returns how many.
int RemoveStaleTemporaries(const std::string& folder, std::string_view name);
// Creates `path` holding `contents`; fails (without logging) when anything is there already, a
// link included.
bool WriteNewFile(const std::string& path, std::string_view contents);
// Writes `contents` to a new file named `path` + `suffix`, or with ".1", ".2"... ".1000" appended
// when that name is taken; returns the name written, or empty (and logs) when no copy could be
// made. Nothing already there is ever replaced.
std::string WriteAsideCopy(const std::string& path, std::string_view suffix, std::string_view contents);
// Renames `path` (a link is moved as the link) to `path` + `suffix`, or the first free name of
// the same ".1"... ".1000" series; nothing already there is ever replaced. Returns the new name,
// or empty (and logs) when no free name is left or the rename fails.
std::string MoveAside(const std::string& path, std::string_view suffix);
// Renames `from` to `to` only when nothing, not even a link, is at `to`. False (errno set) else.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Appends one line (a newline is added) to a regular file with one link, created when missing; a
// symbolic link, a second hard link or anything but a regular file there is refused. False and an
// error line on failure.
bool AppendLine(const std::string& path, std::string_view line);
bool RenameFile(const std::string& from, const std::string& to);
// Creates the folder and its missing parents, each one it creates readable by the owner alone
// (0700, whatever the umask).
bool MakeDirectories(const std::string& path);

// --- The persistent data folder. The game's own folder comes from the command line, else the
// user's data directory ($XDG_DATA_HOME/outpost, or ~/.local/share/outpost); the persistent data
// folder is its "files" folder, so the save record (the data folder's path with its name appended)
// lands inside the game's folder as "filessaveAndLoad.Json". Never ends with a separator.
class DataFolder {
 public:
  static constexpr std::string_view kFilesFolderName = "files";
  static const std::string& Path();
  static void SetPath(std::string path);  // created when missing
  // The game's folder when none is given.
  static std::string DefaultPath();
  // The persistent data folder of a game's folder: `gameFolder` + "/files".
  static std::string FilesFolderOf(std::string gameFolder);
  static void SetGameFolder(std::string gameFolder) { SetPath(FilesFolderOf(std::move(gameFolder))); }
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
// What a careful parse found that plain JSON reading would hide.
struct JsonReport {
  // Each key an object repeats, as a path ("guns", "guns[2].level"); its first value is kept.
  std::vector<std::string> repeatedKeys;
  // Valid numbers too large for a double (1e400, a 400-digit integer): each stands in the document
  // as a value that IsNumberOutOfRange recognises, so only its own field is lost.
  int numbersOutOfRange = 0;
};
// Parses without throwing; nothing and `error` filled on failure. Text nested deeper than
// `maxDepth` arrays and objects is refused while parsing, before a document is built. The document
// is built without copying values, so deep nesting costs time in proportion to the text. Without a
// report a repeated key keeps its last value and a number too large makes the text unreadable;
// with one, the first value is kept and such numbers are kept as markers, both reported.
inline constexpr int kMaxJsonDepth = 256;
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              int maxDepth = kMaxJsonDepth);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error = nullptr,
                                            int maxDepth = kMaxJsonDepth, JsonReport* report = nullptr);
// The marker a reported parse leaves where a number did not fit a double.
bool IsNumberOutOfRange(const OrderedJson& j);

// --- Stored settings: int, float and text values by key, kept in the data folder's
// "settings.json", written on Save and at quit. A file that cannot be read is copied aside
// ("settings.json.unreadable") before anything replaces it.
class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";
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
