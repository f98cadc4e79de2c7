#include "engine/core/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

namespace {

// Closes the descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

bool WriteAll(int fd, std::string_view contents) {
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    const int number = errno;
    if (error) *error = std::move(why);
    errno = number;
    return std::nullopt;
  };
  errno = 0;
  // Non-blocking, so a FIFO planted under the name does not hang the open.
  Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (f.fd < 0) return fail(std::strerror(errno));
  struct stat st{};
  if (::fstat(f.fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > maxBytes)  // it grew while being read
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view contents) {
  // A fresh, exclusively created name: nothing planted beside the file can redirect the write.
  std::string tmp = path + ".tmp.XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Cannot write '" + path + "': " + std::strerror(errno) + "; the old file is kept.");
    return false;
  }
  // A file replaced keeps its owner and mode: a run by another user (root) must not leave the
  // player a file they can no longer read. Where the process may not, the new file is its own.
  struct stat old{};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ::fchmod(fd, old.st_mode & 07777);
  }
  bool ok = WriteAll(fd, contents);
  int savedErrno = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  // rename replaces a link at `path` itself rather than writing through it.
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::Error("Cannot write '" + path + "': " + std::strerror(savedErrno) + "; the old file is kept.");
    return false;
  }
  // The rename itself reaches the disk only with the folder.
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

bool IsTemporaryOf(std::string_view fileName, std::string_view name) {
  constexpr std::string_view kMark = ".tmp.";
  if (fileName.size() != name.size() + kMark.size() + 6) return false;
  if (fileName.substr(0, name.size()) != name || fileName.substr(name.size(), kMark.size()) != kMark)
    return false;
  for (char c : fileName.substr(name.size() + kMark.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int RemoveStaleTemporaries(const std::string& folder, std::string_view name) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return 0;
  DIR* d = ::fdopendir(::dup(dir.fd));
  if (!d) return 0;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d))
    if (IsTemporaryOf(e->d_name, name)) stale.emplace_back(e->d_name);
  ::closedir(d);
  int removed = 0;
  for (const std::string& n : stale) {
    // Seen without following a link; unlinking a name never reaches through it either.
    struct stat st{};
    if (::fstatat(dir.fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(dir.fd, n.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

bool WriteNewFile(const std::string& path, std::string_view contents) {
  Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (f.fd < 0) return false;
  if (!WriteAll(f.fd, contents) || ::fsync(f.fd) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

namespace {
// The last number of the ".1", ".2"... series of aside names.
constexpr int kMaxAsideNumber = 1000;
std::string AsideName(const std::string& base, int n) {
  return n == 0 ? base : base + "." + std::to_string(n);
}

// The first name of `path` + `suffix`, then ".1"... ".1000", that `place` puts the file under; a
// failure that `taken` reads as "the name is in use" tries the next one, any other stops. Empty,
// with the error logged ("Cannot <what> '<path>' aside: ..."), when no name served.
template <class Place, class Taken>
std::string PlaceAside(const std::string& path, std::string_view suffix, const char* what, Place place,
                       Taken taken) {
  const std::string base = path + std::string(suffix);
  int why = EEXIST;
  for (int n = 0; n <= kMaxAsideNumber; ++n) {
    const std::string name = AsideName(base, n);
    if (place(name)) return name;
    why = errno;
    if (!taken(why)) break;
  }
  Log::Error(std::string("Cannot ") + what + " '" + path + "' aside: " +
             (taken(why) ? std::string("every name up to '") + AsideName(base, kMaxAsideNumber) + "' is taken"
                         : std::string(std::strerror(why))) +
             ".");
  return {};
}
}  // namespace

std::string WriteAsideCopy(const std::string& path, std::string_view suffix, std::string_view contents) {
  return PlaceAside(
      path, suffix, "write a copy of", [&](const std::string& name) { return WriteNewFile(name, contents); },
      [](int why) { return why == EEXIST || why == ELOOP; });
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a new hard link fails rather than replace anything.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    const int why = errno;
    ::unlink(to.c_str());
    errno = why;
    return false;
  }
  return true;
}

std::string MoveAside(const std::string& path, std::string_view suffix) {
  return PlaceAside(
      path, suffix, "move", [&](const std::string& name) { return RenameNoReplace(path, name); },
      [](int why) { return why == EEXIST || why == ENOTEMPTY || why == EISDIR; });
}

bool AppendLine(const std::string& path, std::string_view line) {
  // No link is followed and nothing but a regular file is written (a FIFO would block); a second
  // hard link would let the line reach a file planted elsewhere.
  Fd f(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  struct stat st{};
  std::string why;
  if (f.fd < 0) {
    why = std::strerror(errno);
  } else if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_nlink != 1) {
    why = "the file has other links";
  } else {
    std::string text(line);
    text += '\n';
    if (WriteAll(f.fd, text)) return true;
    why = std::strerror(errno);
  }
  Log::Error("Cannot append to '" + path + "': " + why + ".");
  return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) Log::Error("Cannot rename '" + from + "' to '" + to + "': " + ec.message());
  return !ec;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) == 0) {
      // The umask may take bits away; the folder is the owner's alone either way.
      ::chmod(part.c_str(), 0700);
    }
    if (at == std::string::npos) break;
  }
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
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
  if (DataPath().empty()) SetGameFolder(DefaultPath());
  return DataPath();
}

void DataFolder::SetPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!MakeDirectories(path)) Log::Error("Cannot create the data folder '" + path + "'.");
  DataPath() = std::move(path);
  Settings::Reload();
}

std::string DataFolder::FilesFolderOf(std::string gameFolder) {
  while (gameFolder.size() > 1 && gameFolder.back() == '/') gameFolder.pop_back();
  return gameFolder + (gameFolder == "/" ? "" : "/") + std::string(kFilesFolderName);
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

// Builds the document from the parser's events. The library's own builder inserts each key into
// its object as soon as the key is read; with an ordered object, a later key may then reallocate
// the member list and copy (not move) every value already in it, deep ones recursively, which is
// slow for deep text and overflows the stack for very deep text. Here every array and object is
// assembled once its last member is known, by moves only, and nesting past the limit stops the
// parse before anything deep is built.
template <class J>
class DocumentBuilder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  DocumentBuilder(int maxDepth, JsonReport* report) : maxDepth_(maxDepth), report_(report) {}

  bool null() { return Add(J(nullptr)); }
  bool boolean(bool v) { return Add(J(v)); }
  bool number_integer(number_integer_t v) { return Add(J(v)); }
  bool number_unsigned(number_unsigned_t v) { return Add(J(v)); }
  bool number_float(number_float_t v, const string_t&) { return Add(J(v)); }
  bool string(string_t& v) { return Add(J(std::move(v))); }
  bool binary(binary_t& v) { return Add(J::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(true); }
  bool key(string_t& k) {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    J o = J::object();
    auto& members = o.template get_ref<typename J::object_t&>();
    if constexpr (requires { members.reserve(std::size_t{}); }) members.reserve(f.members.size());
    if (!report_) {
      // A repeated key keeps its first place and its last value, as the library's builder does.
      for (auto& [k, v] : f.members) members[k] = std::move(v);
      return Add(std::move(o));
    }
    // Reported: the first value stays, as the one a reader of the text most likely meant.
    for (auto& [k, v] : f.members) {
      if (o.contains(k)) {
        report_->repeatedKeys.push_back(PathTo(k));
        continue;
      }
      members[k] = std::move(v);
    }
    return Add(std::move(o));
  }
  bool start_array(std::size_t) { return Open(false); }
  bool end_array() {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    J a = J::array();
    a.template get_ref<typename J::array_t&>() = std::move(f.items);
    return Add(std::move(a));
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& Error() const { return error_; }
  J& Root() { return root_; }

 private:
  struct Frame {
    bool object = false;
    string_t key;
    std::vector<std::pair<string_t, J>> members;
    std::vector<J> items;
  };

  // Where a key of the object just closed lies: its parents' keys and positions, then the key.
  std::string PathTo(const string_t& key) const {
    std::string path;
    for (const Frame& f : frames_) {
      if (f.object) {
        path += (path.empty() ? "" : ".") + f.key;
      } else {
        path += "[" + std::to_string(f.items.size()) + "]";
      }
    }
    return path + (path.empty() ? "" : ".") + key;
  }

  bool Open(bool object) {
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      error_ = "lists and objects nest deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    frames_.emplace_back();
    frames_.back().object = object;
    return true;
  }
  bool Add(J&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
    } else if (Frame& f = frames_.back(); f.object) {
      f.members.emplace_back(std::move(f.key), std::move(v));
    } else {
      f.items.push_back(std::move(v));
    }
    return true;
  }

  int maxDepth_;
  JsonReport* report_;
  std::vector<Frame> frames_;
  J root_;
  std::string error_;
};

// The marker a number too large for a double becomes: a text no save or content file holds.
constexpr std::string_view kNumberOutOfRange = R"(\u0000number out of range\u0000)";
constexpr char kNumberOutOfRangeChars[] = "\0number out of range\0";
constexpr std::string_view kNumberOutOfRangeValue{kNumberOutOfRangeChars, sizeof kNumberOutOfRangeChars - 1};

// Whether `t` is a whole JSON number token.
bool IsJsonNumber(std::string_view t) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

// The text with every valid number that does not fit a double replaced by the marker; nothing when
// there is none. Strings are skipped whole, so a number inside one is left alone.
std::optional<std::string> MarkNumbersOutOfRange(std::string_view text, int& count) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '+' ||
            text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
      ++end;
    const std::string_view token = text.substr(i, end - i);
    if (IsJsonNumber(token)) {
      const std::string copy(token);
      const double d = std::strtod(copy.c_str(), nullptr);
      if (std::isinf(d)) {
        if (!out) out.emplace();
        out->append(text.substr(copied, i - copied));
        out->append("\"");
        out->append(kNumberOutOfRange);
        out->append("\"");
        copied = end;
        ++count;
      }
    }
    i = end;
  }
  if (out) out->append(text.substr(copied));
  return out;
}

template <class J>
std::optional<J> ParseImpl(std::string_view text, std::string* error, int maxDepth, JsonReport* report) {
  std::optional<std::string> marked;
  if (report) {
    marked = MarkNumbersOutOfRange(text, report->numbersOutOfRange);
    if (marked) text = *marked;
  }
  DocumentBuilder<J> builder(maxDepth, report);
  bool ok = false;
  try {
    ok = J::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (!ok) {
    if (error) *error = builder.Error().empty() ? "the text is not valid JSON" : builder.Error();
    return std::nullopt;
  }
  return std::move(builder.Root());
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, int maxDepth) {
  return ParseImpl<Json>(text, error, maxDepth, nullptr);
}
std::optional<OrderedJson> ParseOrderedJson(std::string_view text, std::string* error, int maxDepth,
                                            JsonReport* report) {
  return ParseImpl<OrderedJson>(text, error, maxDepth, report);
}
bool IsNumberOutOfRange(const OrderedJson& j) {
  return j.is_string() && j.get_ref<const std::string&>() == kNumberOutOfRangeValue;
}

// ---------------------------------------------------------------- settings

namespace {
struct SettingsStore {
  OrderedJson values = OrderedJson::object();
  bool loaded = false;
  bool keepFile = false;  // an unreadable file that could not be set aside
  std::string loadedFrom;
};

SettingsStore& Store() {
  static SettingsStore s;
  return s;
}

std::string SettingsPath() {
  return DataFolder::File(Settings::kFileName);
}

// A settings file that cannot be used is kept for the player: its bytes are copied aside, or, when
// it cannot even be read, it is moved aside. When neither works it is never overwritten; nor is one
// this user may not read (another user's file: it is theirs, not damaged).
void SetAsideSettings(SettingsStore& s, const std::optional<std::string>& text, const std::string& why,
                      bool permissionDenied = false) {
  std::string aside;
  if (text) {
    aside = WriteAsideCopy(s.loadedFrom, ".unreadable", *text);
  } else if (!permissionDenied) {
    aside = MoveAside(s.loadedFrom, ".unreadable");
  }
  s.keepFile = aside.empty();
  Log::Error("Stored settings '" + s.loadedFrom + "' are unreadable (" + why + "); starting empty" +
             (aside.empty() ? ", and the file is left as it is." : "; the file is kept as '" + aside + "'."));
}

// A parse error quotes the text it stopped at; a file reached through a link may be anything.
std::string ParseErrorOf(const std::string& path, const std::string& error) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return "not valid JSON; reached through a link, so nothing of it is quoted";
  return error;
}

SettingsStore& Loaded() {
  SettingsStore& s = Store();
  if (!s.loaded) {
    s.loaded = true;
    s.keepFile = false;
    s.values = OrderedJson::object();
    s.loadedFrom = SettingsPath();
    std::string err;
    auto text = ReadWholeFile(s.loadedFrom, kMaxFileBytes, &err);
    const bool denied = !text && errno == EACCES;
    struct stat st{};
    if (text) {
      auto parsed = ParseOrderedJson(*text, &err);
      if (parsed && parsed->is_object()) {
        s.values = std::move(*parsed);
      } else {
        SetAsideSettings(s, text, parsed ? "not a JSON object" : ParseErrorOf(s.loadedFrom, err));
      }
    } else if (::lstat(s.loadedFrom.c_str(), &st) == 0) {
      SetAsideSettings(s, std::nullopt, err, denied);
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

bool Settings::Save() {
  SettingsStore& s = Loaded();
  if (s.keepFile) {
    Log::Error("Stored settings '" + s.loadedFrom +
               "' are kept as they are for recovery; settings not saved.");
    return false;
  }
  // Invalid UTF-8 in a stored text is replaced rather than failing the whole file.
  return WriteFileAtomic(s.loadedFrom, s.values.dump(2, ' ', false, OrderedJson::error_handler_t::replace));
}

void Settings::Reload() {
  Store().loaded = false;
}

}  // namespace engine
