// Reads content files onto the component type registry. A file is read whole before any of its
// references are resolved (a reference may point forward); every problem is collected, so a
// designer sees the full list at once, and nothing that holds an error is handed to the game.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/ui/sprites.h"

namespace engine {

using J = OrderedJson;

// Empty parts are left out, so a problem with a file as a whole reads "templates/a.json: the file
// does not exist.", with no path or field in between.
std::string ContentError::ToString() const {
  std::string s = file;
  if (!path.empty()) s += ": " + path;
  if (!field.empty()) s += " field " + field;
  return s + ": " + message;
}

std::string DefaultContentRoot() {
  return std::string(OUTPOST_SOURCE_DIR) + "/content";
}

namespace {

constexpr int kMaxDepth = 64;  // objects nested deeper than this are a mistake, not a level
// Bounds on what one load may build, whatever the files say: a chain of instances is read by
// recursion, and templates of templates multiply.
constexpr int kMaxInstanceDepth = 32;  // templates instancing templates, one inside the other
// Tested in two ways by ReadObject: against readDepth, which counts objects being read one inside
// the other across files, and against the level in the built tree, which also covers the height of
// a template taken from the cache.
constexpr int kMaxTreeDepth = 256;     // objects under objects, instances expanded
// Copies count as well as objects read: a template of 10 objects, first used by a scene that
// places it three times, costs 10 for building it and 30 for the copies.
constexpr std::size_t kMaxObjectsPerLoad = 100000;
// 8 * 1,048,576 = 8,388,608 bytes, handed to ReadWholeFile as the limit for one file.
constexpr std::size_t kMaxContentFileBytes = 8u << 20;
// Where objects may stand and how far they may be stretched: a level is a few hundred metres
// across, and the physics and the navigation build lose precision, then memory, far past that.
const FieldLimits kWorldPosition{-10000, 10000};
// Both limits apply to the numbers as written in the file, which are local to the parent. Zero and
// negative scales lie inside the range and pass.
const FieldLimits kObjectScale{-1000, 1000};

// True when `full`, links followed, is not inside `root`: a link in the content folder must not
// make the game read (and quote in its messages) a file from elsewhere on the machine.
bool LeadsOutside(const std::string& root, const std::string& full) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  const std::filesystem::path target = std::filesystem::weakly_canonical(full, ec);
  if (ec) return false;
  auto b = base.begin(), t = target.begin();
  // Compares whole path components, not characters: beside a root "/a/content", the path
  // "/a/content2/x.json" shares the text prefix but differs in its second component and counts as
  // outside. The empty test stops at the empty last component that a trailing slash leaves in the
  // root.
  for (; b != base.end() && !b->empty(); ++b, ++t)
    if (t == target.end() || *t != *b) return true;
  return false;
}

// Makes text from a file fit for one log line: at most 80 bytes of it are kept, and control bytes
// such as line breaks become '?'.
std::string Quote(std::string_view s) {
  std::string out = "'";
  for (char c : s.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  if (s.size() > 80) out += "...";
  return out + "'";
}

// Words for the "found ..." end of an error sentence. Texts are quoted, since a misspelt name is
// easier to find by its value than by its kind.
std::string Found(const J& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "the text " + Quote(j.get_ref<const std::string&>());
  if (j.is_array()) return "a list";
  return "an object";
}

// Cuts at the first dot of the last path segment, so "templates/enemy.big.json" gives "enemy". A
// dot in first place is kept, as cutting there would leave an empty name.
std::string StemOf(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// What a binding row's `argument` holds when the row gives none (engine::ButtonBinding::kNoArgument).
constexpr std::int64_t kBindingGivesNoArgument = std::numeric_limits<int>::min();

// Recognises a binding row by its shape, not by its type name: a "target" that refers to a
// component and an "operation" that is a text. CheckBindings uses both fields without testing for
// null and relies on this check.
bool IsBindingStruct(const FieldType& t) {
  if (t.kind != FieldKind::Struct || !t.fields) return false;
  const FieldInfo *target = nullptr, *op = nullptr;
  for (const auto& f : *t.fields) {
    if (f.name == "target") target = &f;
    if (f.name == "operation") op = &f;
  }
  return target && op && target->type->kind == FieldKind::Ref && !target->type->refToSceneObject &&
         op->type->kind == FieldKind::String;
}

// Null when the struct has no such field. The type must have its field list set, as it is read
// without a test.
const FieldInfo* StructField(const FieldType& t, std::string_view name) {
  for (const auto& f : *t.fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Content paths are relative to the content folder and never leave it.
std::string CheckPath(const std::string& path) {
  // The result is the reason for refusing the path, or an empty text when the path is good.
  // Callers test for empty.
  if (path.empty()) return "the file name is empty.";
  if (path.size() > 512) return "the file name is too long.";
  if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    return "the file " + Quote(path) +
           " must be a path inside the content folder, like 'templates/enemy.json'.";
  std::size_t start = 0;
  while (true) {
    // Walks the segments between slashes: "templates/../x.json" is refused at its second segment,
    // "a//b.json" at the empty one. The last segment has no slash after it and ends the loop once
    // it has been checked.
    std::size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..")
      return "the file " + Quote(path) +
             " must be a plain path inside the content folder (no '..', '.' or '//').";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0)
    return "the file " + Quote(path) + " must be a .json file.";
  return {};
}

// The .json files anywhere under `dir`, relative to `root` with '/' separators, sorted so that
// every run reads them in the same order.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& dir, const std::string& root) {
  std::error_code ec;
  std::vector<std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The relative path with '/' is the form references use inside files, so a file found here and
    // the same file named by a reference share one cache entry.
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(std::filesystem::relative(it->path(), root, ec).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// The working state of one call into ContentLibrary. What outlives the call (the caches and the
// set of files being read) sits in the library; the error sink, counters and depth bounds sit here
// and start afresh with each Impl.
struct ContentLibrary::Impl {
  // A reference waiting for its file to be read to the end. The value pointer leads into a
  // component already made and the json pointer into the parsed document, so both must stay where
  // they are until ResolveRefs has run.
  struct PendingRef {
    const FieldType* type;
    void* value;
    const J* json;
    std::string path, field;
  };
  // A binding row waiting for CheckBindings, which needs the row's target already resolved.
  struct PendingBinding {
    const FieldType* type;
    void* value;
    const J* targetJson;  // null when the row names no target
    std::string path, field;
  };

  // One file being read.
  struct FileLoad {
    Impl& impl;
    std::string file;
    std::vector<ContentError> errors;
    // Ids of objects and of components share this one table, and it covers a single file: an
    // instanced template's own ids are not visible to the file that instances it.
    std::unordered_map<std::string, Object*> ids;
    // Objects made without a parent, in file order. A template file has at most one; a scene has
    // one for each entry of "objects" that could be made.
    std::vector<SceneObject*> roots;
    bool isScene = false, isAsset = false, asTemplates = false;
    bool missing = false;  // the file itself could not be read
    std::vector<PendingRef> refs;
    std::vector<PendingBinding> bindings;
    // The owner and field pairs already written by this file; ReadFields refuses a second write to
    // the same pair.
    std::set<std::pair<const void*, const FieldInfo*>> assigned;

    FileLoad(Impl& owner, std::string name) : impl(owner), file(std::move(name)) {}
    void Error(const std::string& path, const std::string& field, std::string message) {
      errors.push_back({file, path, field, std::move(message)});
    }
  };

  ContentLibrary& lib;
  // Where Finish copies errors besides the log; null when the caller asked for no list. Collect
  // sets it for the length of a call.
  std::vector<ContentError>* sink = nullptr;
  // Errors finished by this Impl. LoadTemplate uses it to tell a failure reported just now from
  // one remembered by the cache.
  int reported = 0;
  // Of the load under way (a scene, or a template the game asked for, with all they instance).
  int fileNesting = 0;
  int instanceDepth = 0;
  int readDepth = 0;  // objects being read, one inside the other, across the files of the load
  std::size_t objectsMade = 0;
  bool tooManyObjects = false;

  // Marks the outermost file of one load, where the bounds start again.
  struct LoadScope {
    Impl& impl;
    explicit LoadScope(Impl& i) : impl(i) {
      // Templates loaded while a scene or another template is being read find fileNesting above
      // zero and go on adding to the same counters. Resetting them there would let nested files
      // escape the bounds.
      if (impl.fileNesting++ == 0) {
        impl.objectsMade = 0;
        impl.tooManyObjects = false;
        impl.instanceDepth = 0;
        impl.readDepth = 0;
      }
    }
    ~LoadScope() { --impl.fileNesting; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
  };

  // False, with one error per load, when `count` more objects would pass the bound.
  bool MayMake(FileLoad& fl, const std::string& path, std::size_t count) {
    // Counts before anything is made, so a large copy is refused rather than begun. Once the bound
    // is hit, tooManyObjects stays set and later requests of the same load fail without a further
    // message.
    if (!tooManyObjects && objectsMade + count <= kMaxObjectsPerLoad) {
      objectsMade += count;
      return true;
    }
    if (!tooManyObjects)
      fl.Error(path, "",
               "this load would make more than " + std::to_string(kMaxObjectsPerLoad) +
                   " objects (templates instanced inside templates multiply).");
    tooManyObjects = true;
    return false;
  }

  // Objects in a tree and its height (1 for a lone object), without recursion.
  static std::pair<std::size_t, int> TreeSize(const SceneObject& root) {
    // Example: a root with two children, one of which has a child of its own, gives a count of 4
    // and a height of 3.
    std::size_t count = 0;
    int height = 0;
    std::vector<std::pair<const SceneObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
      auto [o, level] = stack.back();
      stack.pop_back();
      ++count;
      height = std::max(height, level);
      for (const SceneObject* c : o->Children()) stack.push_back({c, level + 1});
    }
    return {count, height};
  }
  // 0 for null and 1 for a root, so LevelOf(parent) plus the height of a new subtree is the
  // deepest level that subtree will reach.
  static int LevelOf(const SceneObject* o) {
    int level = 0;
    for (; o; o = o->Parent()) ++level;
    return level;
  }

  explicit Impl(ContentLibrary& l) : lib(l) {}

  // The one place where errors leave a FileLoad, so it has to run once for each file, after the
  // last Error call. Errors cleared before it are not reported under that file's name.
  void Finish(FileLoad& fl) {
    for (auto& e : fl.errors) {
      Log::Error("Content: " + e.ToString());
      ++reported;
      if (sink) sink->push_back(e);
    }
  }

  // Parses the given text or, when `text` is null, the file on disk, and returns the document if
  // its top level is an object. Each failing path has added an error to `fl` before returning
  // nothing.
  std::optional<J> ReadFile(FileLoad& fl, const std::string& path, std::string_view* text) {
    // Declared out here because `t` views this string: it has to stay alive until the parse below
    // is done.
    std::optional<std::string> contents;
    std::string_view t;
    if (text) {
      t = *text;
    } else {
      std::string why;
      const std::string full = lib.root_ + "/" + path;
      if (LeadsOutside(lib.root_, full)) {
        fl.Error("", "", "the file is a link that leads outside the content folder; it is not read.");
        return std::nullopt;
      }
      contents = ReadWholeFile(full, kMaxContentFileBytes, &why);
      if (!contents) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone counts as
        // present and gets "cannot be read" instead of "does not exist". Callers treat `missing`
        // differently from other errors.
        fl.missing = !std::filesystem::exists(std::filesystem::symlink_status(full, ec));
        fl.Error(
            "", "",
            fl.missing ? std::string("the file does not exist.") : "the file cannot be read: " + why + ".");
        return std::nullopt;
      }
      t = *contents;
    }
    std::string err;
    auto doc = ParseOrderedJson(t, &err);
    if (!doc) {
      // The nesting error is told apart by the opening words of the parser's message, so this text
      // must stay in step with what ParseOrderedJson writes.
      fl.Error("", "",
               err.starts_with("lists and objects nest deeper") ? "the file's " + err + "."
                                                                : "the file is not valid JSON: " + err);
      return std::nullopt;
    }
    if (!doc->is_object()) {
      fl.Error("", "", "the file must hold a JSON object, found " + Found(*doc) + ".");
      return std::nullopt;
    }
    return doc;
  }

  // ---------------------------------------------------------------- values

  template <int N>
  bool ReadFloats(FileLoad& fl, const J& j, float* out, int minCount, const std::string& path,
                  const std::string& field, const char* what) {
    // Accepts minCount to N numbers. Slots past the end of a shorter list keep what the caller put
    // there, which is how a colour without alpha stays opaque.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
      fl.Error(path, field, std::string("expected ") + what + ", found " + Found(j) + ".");
      return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto d = ReadNumber(j[i]);
      // Checked before the cast, as a double beyond FLT_MAX does not fit a float. On failure the
      // earlier items are already in `out`, so callers use the array only when this returns true.
      if (!d || std::fabs(*d) > FLT_MAX) {
        fl.Error(path, field,
                 std::string("expected ") + what + ", but item " + std::to_string(i + 1) + " is " +
                     (d ? "out of range" : Found(j[i])) + ".");
        return false;
      }
      out[i] = static_cast<float>(*d);
    }
    return true;
  }

  // The value of one hex digit, or -1 for other characters.
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Takes a hex text or a list of three or four numbers. On bad input the colour keeps the value
  // it had.
  void ReadColor(FileLoad& fl, const J& j, Color& c, const std::string& path, const std::string& field) {
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        float v[4] = {1, 1, 1, 1};
        bool ok = true;
        // For "#FF8000" i runs from 0 to 2 and the pairs FF, 80 and 00 give 1, 128 / 255 (about
        // 0.502) and 0. The alpha slot is not reached and keeps its 1; with nine characters the
        // fourth pair fills it.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
          int hi = Hex(s[1 + i * 2]), lo = Hex(s[2 + i * 2]);
          if (hi < 0 || lo < 0) ok = false;
          v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          c = Color{v[0], v[1], v[2], v[3]};
          return;
        }
      }
      fl.Error(path, field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", found " + Found(j) + ".");
      return;
    }
    float v[4] = {1, 1, 1, 1};
    if (ReadFloats<4>(fl, j, v, 3, path, field, "a colour [r, g, b, a] or \"#RRGGBBAA\""))
      c = Color{v[0], v[1], v[2], v[3]};
  }

  void ReadCurve(FileLoad& fl, const J& j, AnimationCurve& curve, const std::string& path,
                 const std::string& field) {
    if (!j.is_array()) {
      fl.Error(
          path, field,
          "expected a curve: a list of keys [time, value, inTangent, outTangent], found " + Found(j) + ".");
      return;
    }
    // Keys gather in a local list and the curve is replaced at the end, so one bad key leaves the
    // old curve whole. A key may stop after its value: [0, 1] has both tangents at 0.
    std::vector<CurveKey> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
      float k[4] = {0, 0, 0, 0};
      if (!ReadFloats<4>(fl, j[i], k, 2, path, field + "[" + std::to_string(i) + "]",
                         "a curve key [time, value, inTangent, outTangent]"))
        return;
      keys.push_back({k[0], k[1], k[2], k[3]});
    }
    curve = AnimationCurve(std::move(keys));
  }

  // Resolves an asset at once instead of queueing it, since it comes from another file. Null
  // clears the field; any failure leaves it unchanged with an error recorded.
  void ReadAssetValue(FileLoad& fl, const FieldType& t, void* value, const J& j, const std::string& path,
                      const std::string& field) {
    if (j.is_null()) {
      t.setAsset(value, nullptr);
      return;
    }
    bool wantsClip = t.assetTarget == "AudioClip";
    std::shared_ptr<Asset> asset;
    // A bare text counts as a clip name only when the field wants an AudioClip. The object forms
    // are taken for any asset field, and assetAccepts below refuses those of the wrong kind.
    if (j.is_string() && wantsClip) {
      asset = ClipFor(fl, j.get_ref<const std::string&>(), path, field);
    } else if (j.is_object() && j.size() == 1 && j.contains("clip") && j["clip"].is_string()) {
      asset = ClipFor(fl, j["clip"].get_ref<const std::string&>(), path, field);
    } else if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
      asset = AssetFor(fl, j["asset"].get_ref<const std::string&>(), path, field);
    } else {
      fl.Error(path, field,
               std::string("expected ") +
                   (wantsClip ? "a clip name or {\"clip\": name}" : "{\"asset\": file}") +
                   " or null, found " + Found(j) + ".");
      return;
    }
    if (!asset) return;  // reported
    if (!t.assetAccepts(asset.get())) {
      fl.Error(path, field,
               "the asset " + Quote(asset->assetName) + " is a " +
                   (asset->assetType ? asset->assetType->name : std::string("different kind of asset")) +
                   ", but the field needs a " + t.assetTarget + ".");
      return;
    }
    t.setAsset(value, asset);
  }

  std::shared_ptr<engine::Asset> ClipFor(FileLoad& fl, const std::string& name, const std::string& path,
                                         const std::string& field) {
    // The clip files are read on the first demand for a clip, so content without audio references
    // does not touch them here.
    LoadClips();
    auto it = lib.clips_.find(name);
    if (it == lib.clips_.end()) {
      fl.Error(path, field, "no audio clip is named " + Quote(name) + " in the clip files under 'audio/'.");
      return nullptr;
    }
    return it->second;
  }

  std::shared_ptr<engine::Asset> AssetFor(FileLoad& fl, const std::string& file, const std::string& path,
                                          const std::string& field) {
    bool failedBefore = false;
    auto a = LoadAssetFile(file, &fl, path, field, &failedBefore);
    // LoadAssetFile has already told `fl` about a bad path, a cycle or a file that does not exist.
    // With failedBefore the details went out under the asset's own name, and this adds the place
    // that needed it.
    if (!a && failedBefore) fl.Error(path, field, "the asset file " + Quote(file) + " has errors.");
    return a;
  }

  // The numbers of `j` (one, or a vector's, or a list's) against the field's declared range.
  bool WithinLimits(FileLoad& fl, const FieldLimits& limits, const J& j, const std::string& path,
                    const std::string& field) {
    // A list is checked item by item down to its numbers and stops at the first one out of range,
    // so a bad vector gives one error rather than three.
    if (j.is_array()) {
      for (const J& item : j)
        if (!WithinLimits(fl, limits, item, path, field)) return false;
      return true;
    }
    auto d = ReadNumber(j);
    if (!d || limits.Holds(*d)) return true;  // a value of the wrong type is the reader's to report
    fl.Error(path, field,
             "the value " + FormatNumber(*d) + " is out of range: it must lie between " +
                 FormatNumber(limits.min) + " and " + FormatNumber(limits.max) + ".");
    return false;
  }
  static std::string FormatNumber(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }

  void ReadValue(FileLoad& fl, const FieldType& t, void* value, const J& j, const std::string& path,
                 const std::string& field, const FieldLimits& limits = {}) {
    // Tested before anything is written, so a value out of range leaves the field as it was.
    // Structs are passed over because each of their fields brings its own limits in the struct
    // case below.
    if (limits.Any() && t.kind != FieldKind::Struct && !WithinLimits(fl, limits, j, path, field)) return;
    switch (t.kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) return fl.Error(path, field, "expected true or false, found " + Found(j) + ".");
        *static_cast<bool*>(value) = j.get<bool>();
        return;
      case FieldKind::Int: {
        auto v = ReadInt(j, t.intMin, t.intMax);
        if (v) return t.setInt(value, *v);
        // ReadInt gives nothing both for a wrong type and for a whole number outside the range.
        // With a range of 0 to 255, 300 gets "out of range" here, while 2.5 falls through to
        // "expected a whole number".
        if (auto d = ReadNumber(j); d && std::floor(*d) == *d)
          return fl.Error(path, field,
                          "the value is out of range: it must lie between " + std::to_string(t.intMin) +
                              " and " + std::to_string(t.intMax) + ".");
        return fl.Error(path, field, "expected a whole number, found " + Found(j) + ".");
      }
      case FieldKind::Float: {
        auto d = ReadNumber(j);
        if (!d) return fl.Error(path, field, "expected a number, found " + Found(j) + ".");
        // A double field takes the number as it is; for a float, 1e39 is refused because it lies
        // above FLT_MAX, about 3.4e38.
        if (t.name == "float" && std::fabs(*d) > FLT_MAX)
          return fl.Error(path, field, "the value is out of range for a float.");
        return t.setFloat(value, *d);
      }
      case FieldKind::String:
        if (!j.is_string()) return fl.Error(path, field, "expected a text, found " + Found(j) + ".");
        *static_cast<std::string*>(value) = j.get<std::string>();
        return;
      case FieldKind::Enum: {
        if (j.is_string()) {
          for (const auto& [name, v] : *t.enumerators) {
            if (name == j.get_ref<const std::string&>()) return t.setInt(value, v);
          }
        }
        std::string names;
        for (const auto& [name, v] : *t.enumerators) names += (names.empty() ? "" : ", ") + name;
        return fl.Error(path, field,
                        "expected one of " + names + " (a " + t.name + "), found " + Found(j) + ".");
      }
      case FieldKind::Vec2: {
        float v[2];
        if (ReadFloats<2>(fl, j, v, 2, path, field, "a vector [x, y]"))
          *static_cast<Vec2*>(value) = Vec2(v[0], v[1]);
        return;
      }
      case FieldKind::Vec3: {
        float v[3];
        if (ReadFloats<3>(fl, j, v, 3, path, field, "a vector [x, y, z]"))
          *static_cast<Vec3*>(value) = Vec3(v[0], v[1], v[2]);
        return;
      }
      case FieldKind::Vec4: {
        float v[4];
        if (ReadFloats<4>(fl, j, v, 4, path, field, "a vector [x, y, z, w]"))
          *static_cast<Vec4*>(value) = Vec4(v[0], v[1], v[2], v[3]);
        return;
      }
      case FieldKind::Quat: {
        float v[3];
        // The file holds Euler angles in degrees, so a rotation has three numbers although the
        // field is a quaternion. Declared limits on such a field therefore apply to the angles.
        if (ReadFloats<3>(fl, j, v, 3, path, field, "a rotation in degrees [x, y, z]"))
          *static_cast<Quat*>(value) = math::Euler(v[0], v[1], v[2]);
        return;
      }
      case FieldKind::Color:
        return ReadColor(fl, j, *static_cast<Color*>(value), path, field);
      case FieldKind::Curve:
        return ReadCurve(fl, j, *static_cast<AnimationCurve*>(value), path, field);
      case FieldKind::Ref:
        return ReadRef(fl, t, value, j, path, field);
      case FieldKind::Asset:
        return ReadAssetValue(fl, t, value, j, path, field);
      case FieldKind::List: {
        if (!j.is_array())
          return fl.Error(path, field, "expected a list (" + t.name + "), found " + Found(j) + ".");
        // Sized once, before any item is read: references inside the items are queued with
        // pointers to their elements, and a later resize could move those. Items absent from the
        // file do not survive, as the list takes the length given here.
        t.resize(value, j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
          ReadValue(fl, *t.element, t.at(value, i), j[i], path, field + "[" + std::to_string(i) + "]",
                    limits);
        return;
      }
      case FieldKind::Struct: {
        if (!j.is_object())
          return fl.Error(path, field, "expected an object (" + t.name + "), found " + Found(j) + ".");
        // Keys not in the file keep the struct's present values. An unknown key is an error, but
        // the others are still read so that one pass finds further problems.
        for (auto it = j.begin(); it != j.end(); ++it) {
          const FieldInfo* f = StructField(t, it.key());
          if (!f) {
            fl.Error(path, field, t.name + " has no field " + Quote(it.key()) + ".");
            continue;
          }
          ReadValue(fl, *f->type, f->access(value), it.value(), path, field + "." + f->name, f->limits);
        }
        // Queued after the row's fields are read. The json pointer for "target" lets CheckBindings
        // tell a row without a target from one whose target failed to resolve.
        if (IsBindingStruct(t))
          fl.bindings.push_back({&t, value, j.contains("target") ? &j["target"] : nullptr, path, field});
        return;
      }
    }
  }

  // ---------------------------------------------------------------- references

  void ReadRef(FileLoad& fl, const FieldType& t, void* value, const J& j, const std::string& path,
               const std::string& field) {
    if (j.is_null()) return t.setRef(value, nullptr);
    // A template is another file and is loaded on the spot, while a "ref" stays inside this file
    // and waits for ResolveRefs. This form takes the first component on the template's root that
    // fits the field.
    if (j.is_object() && j.size() == 1 && j.contains("template")) {
      if (!j["template"].is_string())
        return fl.Error(path, field, "expected a template file name, found " + Found(j["template"]) + ".");
      const std::string& file = j["template"].get_ref<const std::string&>();
      bool failedBefore = false;
      SceneObject* tpl = LoadTemplateFile(file, &fl, path, field, &failedBefore);
      if (!tpl) {
        if (failedBefore) fl.Error(path, field, "the template " + Quote(file) + " has errors.");
        return;
      }
      Object* target = PickComponent(t, tpl, nullptr);
      if (!target)
        return fl.Error(path, field,
                        "the template " + Quote(file) + " has no " + t.refTarget + " on its root object.");
      return t.setRef(value, target);
    }
    // Accepted are a bare text, {"ref": text} and {"ref": text, "component": type}. ResolveRefs
    // reads these keys without testing their types again, so the checks here must cover what it
    // uses.
    bool isRef =
        j.is_string() ||
        (j.is_object() && j.contains("ref") && j["ref"].is_string() &&
         (j.size() == 1 || (j.size() == 2 && j.contains("component") && j["component"].is_string())));
    if (!isRef)
      return fl.Error(
          path, field,
          "expected a reference ({\"ref\": \"#id\" or \"Path/To/Object\"}, {\"template\": file} or "
          "null), found " +
              Found(j) + ".");
    if (fl.isAsset)
      return fl.Error(path, field,
                      "an asset file has no objects to refer to; use {\"template\": file} or null.");
    // Stores addresses of the field's value and of its JSON. The document and the lists that hold
    // the value must stay put until the whole file has been read.
    fl.refs.push_back({&t, value, &j, path, field});
  }

  // The object or component a reference text names, or null.
  Object* Lookup(FileLoad& fl, const std::string& text) {
    if (!text.empty() && text[0] == '#') {
      // "#row/Price": a child of the object with that id, which lets a file reach into what it
      // instanced without giving every child an id of its own.
      std::size_t slash = text.find('/');
      // For "#row/Price" the slash is at 4, so substr(1, 3) gives "row"; the rest, "Price", goes
      // to FindChild below.
      auto it = fl.ids.find(text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
      if (it == fl.ids.end()) return nullptr;
      if (slash == std::string::npos) return it->second;
      // An id may name a component, which has no children: "#id/Child" on such an id yields null,
      // as does a slash with nothing after it.
      auto* o = dynamic_cast<SceneObject*>(it->second);
      return o && slash + 1 < text.size() ? o->FindChild(std::string_view(text).substr(slash + 1)) : nullptr;
    }
    if (fl.roots.empty()) return nullptr;
    // In a template, paths start below the root: "Body/Gun" is looked up among the root's
    // children, and an empty text or "." means the root itself.
    if (!fl.isScene) {
      if (text.empty() || text == ".") return fl.roots[0];
      return fl.roots[0]->FindChild(text);
    }
    std::string_view rest = text;
    std::size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // In a scene the first segment names a root. Several roots may share a name, so a root without
    // the wanted child does not end the search; the first one that has it wins.
    for (SceneObject* r : fl.roots) {
      if (r->Name() != first) continue;
      if (SceneObject* o = rest.empty() ? r : r->FindChild(rest)) return o;
    }
    return nullptr;
  }

  // The target a reference field takes from an object: the object itself, or its first fitting
  // component (of the named type, when named).
  static Object* PickComponent(const FieldType& t, SceneObject* o, const std::string* typeName) {
    // A field that wants the object itself takes it as it is, even when a component type was
    // named.
    if (t.refToSceneObject) return o;
    for (const auto& c : o->Components()) {
      if (typeName && c->TypeName() != *typeName) continue;
      if (t.refAccepts(c.get())) return c.get();
    }
    return nullptr;
  }

  // Runs after the whole file is read, when every id is registered and every object exists, and
  // before CheckBindings, which reads the targets set here. A reference that fails keeps its old
  // value and adds an error.
  void ResolveRefs(FileLoad& fl) {
    for (auto& r : fl.refs) {
      const J& j = *r.json;
      const std::string& text =
          j.is_string() ? j.get_ref<const std::string&>() : j["ref"].get_ref<const std::string&>();
      const std::string* typeName =
          j.is_object() && j.contains("component") ? &j["component"].get_ref<const std::string&>() : nullptr;
      Object* found = Lookup(fl, text);
      if (!found) {
        fl.Error(r.path, r.field, "the reference " + Quote(text) + " names nothing in this file.");
        continue;
      }
      Object* target = nullptr;
      if (auto* o = dynamic_cast<SceneObject*>(found)) {
        target = PickComponent(*r.type, o, typeName);
        if (!target) {
          fl.Error(r.path, r.field,
                   Quote(o->Name()) + " has no component of type " +
                       (typeName ? *typeName : r.type->refTarget) + ".");
          continue;
        }
      } else if (auto* c = dynamic_cast<Component*>(found)) {
        // An id on a component also serves fields that want an object: they get the object the
        // component sits on. Otherwise the component itself has to fit the field and match the
        // type named in the reference, if there is one.
        target = r.type->refToSceneObject ? static_cast<Object*>(&c->gameObject()) : c;
        if (!r.type->refAccepts(target) || (typeName && c->TypeName() != *typeName)) {
          fl.Error(r.path, r.field,
                   "the reference " + Quote(text) + " is a " + c->TypeName() + ", but the field needs a " +
                       r.type->refTarget + ".");
          continue;
        }
      }
      r.type->setRef(r.value, target);
    }
  }

  // A binding row must name an operation its target has; a row that names an object rather than
  // one of its components binds to the first component with that operation.
  void CheckBindings(FileLoad& fl) {
    // Checks the values as they now stand in the component, not the JSON, so it must follow
    // ResolveRefs.
    for (auto& b : fl.bindings) {
      const FieldInfo* targetField = StructField(*b.type, "target");
      const FieldInfo* opField = StructField(*b.type, "operation");
      const FieldInfo* argField = StructField(*b.type, "argument");
      void* targetValue = targetField->access(b.value);
      const std::string& op = *static_cast<std::string*>(opField->access(b.value));
      std::int64_t arg = 0;
      bool givesArg = false;
      if (argField && argField->type->kind == FieldKind::Int) {
        // kBindingGivesNoArgument means that the row gave none. It becomes 0 for the checks below,
        // while givesArg keeps "no argument" apart from a written 0 when the operation is looked
        // up.
        arg = argField->type->getInt(argField->access(b.value));
        givesArg = arg != kBindingGivesNoArgument;
        if (!givesArg) arg = 0;
      }
      const FieldInfo* textField = StructField(*b.type, "text");
      std::string text;
      if (textField && textField->type->kind == FieldKind::String)
        text = *static_cast<std::string*>(textField->access(b.value));
      // The field holds a reference, not a pointer, so the object is looked up again; the cast
      // gives null when it no longer resolves to a component.
      auto* target = dynamic_cast<Component*>(Object::Find(targetField->type->getRef(targetValue)));
      if (!target) {
        // A dangling or mistyped target was reported already.
        if (!b.targetJson || b.targetJson->is_null()) fl.Error(b.path, b.field, "the binding has no target.");
        continue;
      }
      if (op.empty()) {
        fl.Error(b.path, b.field + ".operation", "the binding names no operation.");
        continue;
      }
      // Looks the operation up by name together with whether the row gives a number or a text.
      const OperationInfo* info = target->Type().FindOperation(op, givesArg, !text.empty());
      // With {"ref": ..., "component": ...} the file chose the component, so the search through
      // its neighbours is left out and an unknown operation becomes an error.
      bool namedComponent = b.targetJson && b.targetJson->is_object() && b.targetJson->contains("component");
      if (!info && !namedComponent) {
        for (const auto& c : target->gameObject().Components()) {
          if (!targetField->type->refAccepts(c.get())) continue;
          if (const OperationInfo* other = c->Type().FindOperation(op, givesArg, !text.empty())) {
            // Writes the better match back into the row: a reference by object name was first
            // bound to the first fitting component, which may not be the one with this operation.
            targetField->type->setRef(targetValue, c.get());
            target = c.get();
            info = other;
            break;
          }
        }
      }
      if (!info) {
        std::string ops;
        for (const auto& o : target->Type().operations) ops += (ops.empty() ? "" : ", ") + o.name;
        fl.Error(b.path, b.field + ".operation",
                 target->Where() + " has no operation " + Quote(op) +
                     (ops.empty() ? std::string(" (it has none).") : " (it has " + ops + ")."));
        continue;
      }
      // A written 0 passes even for an operation without a number, as only values other than 0 are
      // reported.
      if (!info->takesInt && arg != 0)
        fl.Error(b.path, b.field + ".argument",
                 "the operation " + Quote(op) + " takes no argument, but the binding gives " +
                     std::to_string(arg) + ".");
      if (!info->takesText && !text.empty())
        fl.Error(b.path, b.field + ".text",
                 "the operation " + Quote(op) + " takes no text, but the binding gives " + Quote(text) + ".");
    }
  }

  // ---------------------------------------------------------------- objects

  void ReadFields(FileLoad& fl, const std::vector<FieldInfo>& fields, const std::string& typeName,
                  void* owner, const J& j, const std::string& path) {
    // Serves components and assets alike: `owner` is the object the fields' access functions start
    // from, and typeName goes into the field name of each error.
    if (!j.is_object()) {
      fl.Error(path, typeName,
               "\"fields\" must be an object of field names and values, found " + Found(j) + ".");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = nullptr;
      for (const auto& fi : fields)
        if (fi.name == it.key()) f = &fi;
      std::string field = typeName + "." + it.key();
      if (!f) {
        fl.Error(path, field, typeName + " has no field " + Quote(it.key()) + ".");
        continue;
      }
      // A second write would resize lists under references still waiting to be resolved.
      if (!fl.assigned.insert({owner, f}).second) {
        fl.Error(path, field, "the field is set twice in this file.");
        continue;
      }
      ReadValue(fl, *f->type, f->access(owner), it.value(), path, field, f->limits);
    }
  }

  // Ids are optional. When one is used twice the first object keeps it, and the error stops the
  // file from being used.
  void RegisterId(FileLoad& fl, const J& j, Object* object, const std::string& path) {
    if (!j.contains("id")) return;
    const J& id = j["id"];
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
      fl.Error(path, "id", "an id must be a non-empty text, found " + Found(id) + ".");
      return;
    }
    if (!fl.ids.emplace(id.get<std::string>(), object).second)
      fl.Error(path, "id", "the id " + Quote(id.get<std::string>()) + " is used twice in this file.");
  }

  // With `patch` an entry changes the first component of its type and adds one if there is none;
  // without it each entry makes a new component. An entry that fails is skipped and the rest are
  // read.
  void ReadComponents(FileLoad& fl, SceneObject& o, const J& list, const std::string& path, bool patch) {
    if (!list.is_array())
      return fl.Error(path, "components", "expected a list of components, found " + Found(list) + ".");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const J& cj = list[i];
      std::string cpath = path + "/components/" + std::to_string(i);
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        fl.Error(cpath, "", "a component must be an object with a \"type\".");
        continue;
      }
      const std::string& typeName = cj["type"].get_ref<const std::string&>();
      // An unknown key is reported, but the entry is still read, so its other errors show up in
      // the same run.
      for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
          fl.Error(cpath, "",
                   "a component has no key " + Quote(it.key()) + " (it has type, id, enabled, fields).");
      }
      const ComponentType* type = TypeRegistry::FindComponent(typeName);
      if (!type) {
        fl.Error(cpath, "", "there is no component type " + Quote(typeName) + ".");
        continue;
      }
      Component* c = nullptr;
      if (patch) {
        for (const auto& existing : o.Components())
          if (&existing->Type() == type) {
            c = existing.get();
            break;
          }
      }
      if (!c) {
        // A type without a create function can still be patched where a component of it exists; it
        // cannot be added from a file.
        if (!type->create) {
          fl.Error(cpath, "", "the component type " + Quote(typeName) + " cannot be placed on an object.");
          continue;
        }
        c = o.AddComponent(*type, type->create());
        // Runs for components added here, not for patched ones.
        if (type->prepareWorld) type->prepareWorld(lib.world_);
      }
      RegisterId(fl, cj, c, cpath);
      if (cj.contains("enabled")) {
        if (cj["enabled"].is_boolean())
          c->SetEnabled(cj["enabled"].get<bool>());
        else
          fl.Error(cpath, typeName + ".enabled",
                   "expected true or false, found " + Found(cj["enabled"]) + ".");
      }
      if (cj.contains("fields"))
        ReadFields(fl, type->fields, typeName, static_cast<Component*>(c), cj["fields"], cpath);
    }
  }

  enum class Place { SceneRoot, TemplateRoot, Child };

  // Reads the parts of an object that instances may also override.
  void ReadBody(FileLoad& fl, SceneObject& o, const J& j, const std::string& path, bool isInstance,
                int depth) {
    // Also used for each entry of "overrides", with isInstance true so that components are
    // patched. Keys that are absent leave the object's present value, which for an instance is the
    // template's.
    if (j.contains("tag")) {
      if (j["tag"].is_string())
        o.SetTag(j["tag"].get<std::string>());
      else
        fl.Error(path, "tag", "expected a text, found " + Found(j["tag"]) + ".");
    }
    if (j.contains("layer")) {
      if (auto layer = ReadInt(j["layer"], 0, 31))
        o.SetLayer(static_cast<int>(*layer));
      else
        fl.Error(path, "layer", "expected a layer number from 0 to 31, found " + Found(j["layer"]) + ".");
    }
    float v[3];
    // The && order matters: a position out of range stops here and gets one error, while a value
    // of the wrong type passes WithinLimits and is reported by ReadFloats. `v` is used only after
    // ReadFloats succeeds.
    if (j.contains("position") && WithinLimits(fl, kWorldPosition, j["position"], path, "position") &&
        ReadFloats<3>(fl, j["position"], v, 3, path, "position", "a position [x, y, z]"))
      o.transform().SetLocalPosition(Vec3(v[0], v[1], v[2]));
    if (j.contains("rotation") &&
        ReadFloats<3>(fl, j["rotation"], v, 3, path, "rotation", "a rotation in degrees [x, y, z]"))
      o.transform().SetLocalRotation(math::Euler(v[0], v[1], v[2]));
    if (j.contains("scale") && WithinLimits(fl, kObjectScale, j["scale"], path, "scale") &&
        ReadFloats<3>(fl, j["scale"], v, 3, path, "scale", "a scale [x, y, z]"))
      o.transform().SetLocalScale(Vec3(v[0], v[1], v[2]));
    if (j.contains("components")) ReadComponents(fl, o, j["components"], path, isInstance);
    if (j.contains("children")) {
      const J& children = j["children"];
      if (!children.is_array()) {
        fl.Error(path, "children", "expected a list of objects, found " + Found(children) + ".");
      } else {
        // Children listed on an instance are added to those the template brought. A child that
        // cannot be made returns null and has left an error, so the result is not needed.
        for (std::size_t i = 0; i < children.size(); ++i)
          ReadObject(fl, children[i], path + "/children/" + std::to_string(i), &o, Place::Child, depth + 1);
      }
    }
  }

  // Kept out of ReadBody so that callers can apply it last, once components, children and
  // overrides are in place.
  void ReadActive(FileLoad& fl, SceneObject& o, const J& j, const std::string& path) {
    if (!j.contains("active")) return;
    if (j["active"].is_boolean())
      o.SetActive(j["active"].get<bool>());
    else
      fl.Error(path, "active", "expected true or false, found " + Found(j["active"]) + ".");
  }

  // Makes one object with everything below it and returns null if it could not be made. Errors
  // further down do not stop it: the object is still returned, and the caller discards the result
  // if `fl` holds any error.
  SceneObject* ReadObject(FileLoad& fl, const J& j, const std::string& path, SceneObject* parent, Place place,
                          int depth) {
    if (!j.is_object()) {
      fl.Error(path, "", "expected an object, found " + Found(j) + ".");
      return nullptr;
    }
    if (depth > kMaxDepth) {
      fl.Error(path, "", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels.");
      return nullptr;
    }
    if (readDepth >= kMaxTreeDepth) {
      fl.Error(path, "",
               "objects nest deeper than " + std::to_string(kMaxTreeDepth) +
                   " levels once the instances in them are expanded.");
      return nullptr;
    }
    ++readDepth;
    // Lowers readDepth on each of the returns below. Without it a refused object would leave the
    // count too high for the rest of the load.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{readDepth};
    static const std::set<std::string, std::less<>> kKeys = {
        "name",     "id",    "tag",        "layer",    "active",   "position",
        "rotation", "scale", "components", "children", "instance", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kKeys.contains(it.key())) fl.Error(path, "", "an object has no key " + Quote(it.key()) + ".");
    }
    // The file name is the default name of a template root, so "templates/enemy.json" gives
    // "enemy". An instance without a name of its own takes the template's name further down.
    std::string name = place == Place::TemplateRoot ? StemOf(fl.file) : "Object";
    if (j.contains("name")) {
      if (j["name"].is_string())
        name = j["name"].get<std::string>();
      else
        fl.Error(path, "name", "expected a text, found " + Found(j["name"]) + ".");
    }

    SceneObject* tpl = nullptr;
    bool isInstance = j.contains("instance");
    if (isInstance) {
      if (!j["instance"].is_string()) {
        fl.Error(path, "instance", "expected a template file name, found " + Found(j["instance"]) + ".");
      } else {
        const std::string& file = j["instance"].get_ref<const std::string&>();
        bool failedBefore = false;
        // Counts templates being read one inside the other. This stops a long chain of files
        // before the recursion through LoadTemplateFile and ReadObject grows with it.
        if (instanceDepth >= kMaxInstanceDepth) {
          fl.Error(
              path, "instance",
              "templates instance each other deeper than " + std::to_string(kMaxInstanceDepth) + " levels.");
          return nullptr;
        }
        ++instanceDepth;
        tpl = LoadTemplateFile(file, &fl, path, "instance", &failedBefore);
        --instanceDepth;
        // If the template failed, tpl stays null and a plain object is made in its place. That
        // lets the rest of the entry be checked; the recorded error keeps the result out of use.
        if (!tpl && failedBefore) fl.Error(path, "instance", "the template " + Quote(file) + " has errors.");
        if (tpl && !j.contains("name")) name = tpl->Name();
      }
    } else if (j.contains("overrides")) {
      fl.Error(path, "overrides", "only an instance of a template has overrides.");
    }

    World& w = lib.world_;
    // Scene roots become templates when a scene is read for checking or expanding. Children take
    // the parent's path below in either case.
    bool asTemplate = place == Place::TemplateRoot || (place == Place::SceneRoot && fl.asTemplates);
    // An instance brings its whole tree, so count and height are taken from the template before it
    // is copied. Under a parent at level 3, a template of height 4 reaches level 7.
    auto [count, height] = tpl ? TreeSize(*tpl) : std::pair<std::size_t, int>{1, 1};
    if (LevelOf(parent) + height > kMaxTreeDepth) {
      fl.Error(path, "",
               "objects nest deeper than " + std::to_string(kMaxTreeDepth) +
                   " levels once the instances in them are expanded.");
      return nullptr;
    }
    // The whole copy is charged at once, and nothing has been created yet if it is refused.
    if (!MayMake(fl, path, count)) return nullptr;
    SceneObject* o = nullptr;
    if (tpl) {
      if (asTemplate) {
        o = w.InstantiateTemplate(*tpl, name);
      } else {
        o = w.Instantiate(*tpl, parent);
        o->SetName(name);
      }
    } else if (asTemplate) {
      o = w.CreateTemplate(name);
    } else {
      o = w.CreateObject(name, parent);
    }
    // Reference lookup by path starts from this list, and BuildSceneFile expands and destroys
    // through it, so children must not enter it.
    if (!parent) fl.roots.push_back(o);
    // Registered before the body is read, so an object's id is taken before those of its
    // components and children; a duplicate is reported at the later one.
    RegisterId(fl, j, o, path);
    ReadBody(fl, *o, j, path, isInstance, depth);
    if (isInstance && j.contains("overrides")) {
      const J& ov = j["overrides"];
      if (!ov.is_object()) {
        fl.Error(path, "overrides",
                 "expected an object of child paths and their changes, found " + Found(ov) + ".");
      } else {
        // Overrides come after the instance's own body. Setting the same component field in both
        // places is caught by ReadFields as "set twice".
        for (auto it = ov.begin(); it != ov.end(); ++it) {
          std::string opath = path + "/overrides/" + it.key();
          // The empty key and "." mean the instance itself; others are child paths as FindChild
          // takes them.
          SceneObject* target = (it.key().empty() || it.key() == ".") ? o : o->FindChild(it.key());
          if (!tpl) continue;  // the template's own errors say enough
          if (!target) {
            fl.Error(opath, "", "the template has no child object " + Quote(it.key()) + ".");
            continue;
          }
          const J& patch = it.value();
          if (!patch.is_object()) {
            fl.Error(opath, "", "expected an object of changes, found " + Found(patch) + ".");
            continue;
          }
          for (auto k = patch.begin(); k != patch.end(); ++k) {
            // A child that came with the template cannot be turned into an instance or hold
            // overrides of its own, so these two keys are refused although objects know them.
            if (!kKeys.contains(k.key()) || k.key() == "instance" || k.key() == "overrides")
              fl.Error(opath, "", "an override has no key " + Quote(k.key()) + ".");
          }
          if (patch.contains("name") && patch["name"].is_string())
            target->SetName(patch["name"].get<std::string>());
          // Gives a child inside the instance an id in this file, so references here can name it
          // directly.
          RegisterId(fl, patch, target, opath);
          ReadBody(fl, *target, patch, opath, true, depth);
          ReadActive(fl, *target, patch, opath);
        }
      }
    }
    ReadActive(fl, *o, j, path);
    return o;
  }

  // ---------------------------------------------------------------- files

  // Reports a problem with a named file: in the file that named it, or in its own name when the
  // game asked for it directly.
  void ReferError(FileLoad* from, const std::string& file, const std::string& path, const std::string& field,
                  const std::string& message) {
    if (from) {
      from->Error(path, field, message);
    } else {
      // A throwaway FileLoad gives the message the file's own name and sends it through Finish at
      // once. With `from`, the error waits there and makes the referring file fail as well.
      FileLoad fl{*this, file};
      fl.Error("", "", message);
      Finish(fl);
    }
  }

  // Returns the cached template or reads the file. With `text` both the path check and the cache
  // lookup are skipped, but the result is still stored under `file` and replaces an earlier entry.
  // On null the reason is in `from`, in the log, or signalled by failedBefore.
  SceneObject* LoadTemplateFile(const std::string& file, FileLoad* from, const std::string& path,
                                const std::string& field, bool* failedBefore,
                                std::string_view* text = nullptr) {
    // loading_ holds the files still being read further up the call chain. If a.json instances
    // b.json and b.json instances a.json, the second request for a.json ends here instead of
    // recursing.
    if (lib.loading_.contains(file)) {
      ReferError(from, file, path, field, "the template " + Quote(file) + " includes itself.");
      return nullptr;
    }
    if (!text) {
      if (std::string bad = CheckPath(file); !bad.empty()) {
        ReferError(from, file, path, field, bad);
        return nullptr;
      }
      auto it = lib.templates_.find(file);
      if (it != lib.templates_.end()) {
        if (SceneObject* o = it->second.Get()) return o;
        // A cached failure is a reference with no id, while a destroyed template still has its id
        // but no longer resolves. Only the first is final; the second is read again.
        if (it->second.Id().IsNone()) {  // it failed before
          if (failedBefore) *failedBefore = true;
          return nullptr;
        }
        // Destroyed since: read it again.
      }
    }
    // Opened after the cache lookup, so a cached template costs no reading depth. If this is the
    // outermost file, the bounds start again here.
    LoadScope scope(*this);
    FileLoad fl{*this, file};
    lib.loading_.insert(file);
    std::optional<J> doc = ReadFile(fl, file, text);
    SceneObject* root = nullptr;
    if (doc) {
      if (!doc->contains("template")) {
        fl.Error("", "", "a template file needs a \"template\" object.");
      } else {
        for (auto it = doc->begin(); it != doc->end(); ++it)
          if (it.key() != "template") fl.Error("", "", "a template file has no key " + Quote(it.key()) + ".");
        root = ReadObject(fl, (*doc)["template"], "/template", nullptr, Place::TemplateRoot, 0);
        // Both steps need `doc` alive, as the queued references point into it. Targets must be set
        // before bindings are checked against them.
        ResolveRefs(fl);
        CheckBindings(fl);
      }
    }
    // There is no return between the insert above and this line. Leaving the name in the set would
    // make each later load of the file look like a cycle.
    lib.loading_.erase(file);
    bool missing = fl.missing;
    // A file that does not exist is reported where it was named, since that is the place to
    // correct. The file's own error is dropped to avoid saying it twice.
    if (missing && from) {
      from->Error(path, field, "the template file " + Quote(file) + " does not exist.");
      fl.errors.clear();
    }
    // A template with any error is destroyed even if its tree was built, so callers get either a
    // whole template or null.
    if (!fl.errors.empty() || !root) {
      if (root) lib.world_.Destroy(root);
      root = nullptr;
    }
    Finish(fl);
    // Stores a failure too, as a reference to nothing, which keeps a bad file from being read and
    // reported again at each use.
    lib.templates_[file] = Ref<SceneObject>(root);
    if (root) lib.templatePaths_[root->Id().Key()] = file;
    // Also set for a file that failed just now, so the referring file gets its "has errors" line
    // both on the first load and on later ones. A file that does not exist was already reported
    // there.
    if (!root && failedBefore && !missing) *failedBefore = true;
    return root;
  }

  // The asset counterpart of LoadTemplateFile, with the same cycle check, cache and error rules.
  // It opens no LoadScope: templates named in its fields count towards a load already under way
  // or, with none, each start their own.
  std::shared_ptr<engine::Asset> LoadAssetFile(const std::string& file, FileLoad* from,
                                               const std::string& path, const std::string& field,
                                               bool* failedBefore, std::string_view* text = nullptr) {
    if (lib.loading_.contains(file)) {
      ReferError(from, file, path, field, "the asset " + Quote(file) + " needs itself.");
      return nullptr;
    }
    if (!text) {
      if (std::string bad = CheckPath(file); !bad.empty()) {
        ReferError(from, file, path, field, bad);
        return nullptr;
      }
      auto it = lib.assets_.find(file);
      if (it != lib.assets_.end()) {
        // A null pointer in the cache marks a file that failed before.
        if (!it->second && failedBefore) *failedBefore = true;
        return it->second;
      }
    }
    FileLoad fl{*this, file};
    fl.isAsset = true;
    lib.loading_.insert(file);
    std::optional<J> doc = ReadFile(fl, file, text);
    std::shared_ptr<engine::Asset> asset;
    if (doc) {
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
          fl.Error("", "", "an asset file has no key " + Quote(it.key()) + " (it has type and fields).");
      const AssetType* type = nullptr;
      if (!doc->contains("type") || !(*doc)["type"].is_string()) {
        fl.Error("", "type", "an asset file needs a \"type\" naming its kind of asset.");
      } else if (!(type = TypeRegistry::FindAsset((*doc)["type"].get_ref<const std::string&>()))) {
        fl.Error("", "type", "there is no asset type " + Quote((*doc)["type"].get<std::string>()) + ".");
      }
      // Without a known type the fields cannot be checked, so reading stops at the type error.
      // Refs inside the fields are refused by ReadRef, which is why nothing is resolved
      // afterwards.
      if (type) {
        asset = type->create();
        asset->assetName = StemOf(file);
        asset->assetType = type;
        if (doc->contains("fields"))
          ReadFields(fl, type->fields, type->name, static_cast<engine::Asset*>(asset.get()), (*doc)["fields"],
                     "");
      }
    }
    lib.loading_.erase(file);
    bool missing = fl.missing;
    if (missing && from) {
      from->Error(path, field, "the asset file " + Quote(file) + " does not exist.");
      fl.errors.clear();
    }
    // Dropped whole on any error, even if most fields were read; the null then goes into the cache
    // as the mark of failure.
    if (!fl.errors.empty()) asset = nullptr;
    Finish(fl);
    lib.assets_[file] = asset;
    if (asset) lib.assetPaths_[asset.get()] = file;
    if (!asset && failedBefore && !missing) *failedBefore = true;
    return asset;
  }

  // Unlike templates and assets, a clip file is taken row by row: each valid row is registered as
  // it is read, and an error drops just the row it concerns.
  void LoadClipText(const std::string& file, std::string_view* text) {
    FileLoad fl{*this, file};
    std::optional<J> doc = ReadFile(fl, file, text);
    if (doc) {
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "clips") fl.Error("", "", "a clip file has no key " + Quote(it.key()) + ".");
      const J* list = doc->contains("clips") ? &(*doc)["clips"] : nullptr;
      if (!list || !list->is_array()) {
        fl.Error("", "clips", "a clip file needs a \"clips\" list of {\"name\", \"length\"}.");
      } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
          const J& c = (*list)[i];
          std::string path = "/clips/" + std::to_string(i);
          if (!c.is_object() || !c.contains("name") || !c["name"].is_string() ||
              c["name"].get<std::string>().empty()) {
            fl.Error(path, "name", "a clip needs a non-empty \"name\".");
            continue;
          }
          for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "name" && it.key() != "length")
              fl.Error(path, "", "a clip has no key " + Quote(it.key()) + " (it has name and length).");
          auto length = c.contains("length") ? ReadNumber(c["length"]) : std::optional<double>{};
          // Lengths from 0 to 86400 are accepted, both ends included.
          if (!length || *length < 0 || *length > 86400) {
            fl.Error(path, "length", "a clip needs a \"length\" in seconds, from 0 up.");
            continue;
          }
          std::string name = c["name"].get<std::string>();
          auto clip = std::make_shared<AudioClip>(name, static_cast<float>(*length));
          clip->assetName = name;
          clip->assetType = &AssetTypeOf<AudioClip>();
          // Names are shared by the clip files of the folder. The first description stays, and
          // since files are read in sorted order it is the same one in each run.
          if (!lib.clips_.emplace(name, clip).second)
            fl.Error(path, "name", "the clip " + Quote(name) + " is described twice.");
        }
      }
    }
    Finish(fl);
  }

  void LoadClips() {
    if (lib.clipsLoaded_) return;
    // Set before reading, so a folder without "audio/" or with bad clip files is not searched
    // again until SetRoot clears the flag.
    lib.clipsLoaded_ = true;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(lib.root_) / "audio";
    if (!std::filesystem::is_directory(dir, ec)) return;
    for (const auto& f : JsonFilesUnder(dir, lib.root_)) LoadClipText(f, nullptr);
  }

  // Builds into the current scene or, with asTemplates, builds templates that are destroyed before
  // returning. Scenes are not cached, so each call reads the file and reports its errors afresh.
  // `expanded` is filled only when there are no errors.
  bool BuildSceneFile(const std::string& file, bool asTemplates, std::string_view* text,
                      std::string* expanded = nullptr) {
    LoadScope scope(*this);
    FileLoad fl{*this, file};
    fl.isScene = true;
    fl.asTemplates = asTemplates;
    if (!text) {
      if (std::string bad = CheckPath(file); !bad.empty()) {
        fl.Error("", "", bad);
        Finish(fl);
        return false;
      }
    }
    std::optional<J> doc = ReadFile(fl, file, text);
    if (doc) {
      for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "scene" && it.key() != "buildIndex" && it.key() != "objects")
          fl.Error("", "",
                   "a scene file has no key " + Quote(it.key()) + " (it has scene, buildIndex, objects).");
      if (!doc->contains("scene") || !(*doc)["scene"].is_string())
        fl.Error("", "scene", "a scene file needs a \"scene\" name.");
      if (!doc->contains("buildIndex") || !ReadInt((*doc)["buildIndex"], 0, 99))
        fl.Error("", "buildIndex", "a scene file needs a \"buildIndex\" from 0 to 99.");
      if (doc->contains("objects")) {
        const J& objects = (*doc)["objects"];
        if (!objects.is_array()) {
          fl.Error("", "objects", "expected a list of objects, found " + Found(objects) + ".");
        } else {
          for (std::size_t i = 0; i < objects.size(); ++i)
            ReadObject(fl, objects[i], "/objects/" + std::to_string(i), nullptr, Place::SceneRoot, 0);
        }
      }
      // After all roots have been read, so an object may refer to a root that stands later in the
      // file.
      ResolveRefs(fl);
      CheckBindings(fl);
    }
    bool ok = doc && fl.errors.empty();
    if (ok && expanded) {
      // Must come before the Destroy below. With no errors recorded, "scene" is known to be a text
      // and "buildIndex" to lie in 0 to 99, so both can be read without further tests.
      std::vector<const SceneObject*> roots(fl.roots.begin(), fl.roots.end());
      *expanded = WriteScene((*doc)["scene"].get<std::string>(),
                             static_cast<int>((*doc)["buildIndex"].get<std::int64_t>()), roots, &lib);
    }
    if (asTemplates) lib.world_.Destroy(fl.roots);
    Finish(fl);
    return ok;
  }

  // Runs `fn` with the errors of everything it loads also going to `out`.
  template <class F>
  auto Collect(std::vector<ContentError>* out, F&& fn) {
    // The old sink is put back afterwards, so a call inside another returns to the outer list.
    // `fn` has to return a value because its result is kept; callers with nothing to return give
    // 0.
    std::vector<ContentError>* previous = sink;
    sink = out;
    auto result = fn();
    sink = previous;
    return result;
  }
};

ContentLibrary::ContentLibrary(World& world) : world_(world), root_(DefaultContentRoot()) {}

void ContentLibrary::SetRoot(std::string root) {
  // Setting the same folder again keeps the caches, so templates already handed out stay the
  // shared ones.
  if (root == root_) return;
  root_ = std::move(root);
  // Another folder: what was cached came from elsewhere.
  templates_.clear();
  assets_.clear();
  clips_.clear();
  clipsLoaded_ = false;
}

SceneObject* ContentLibrary::LoadTemplate(const std::string& path, std::vector<ContentError>* errors) {
  Impl impl(*this);
  return impl.Collect(errors, [&] {
    bool failed = false;
    SceneObject* o = impl.LoadTemplateFile(path, nullptr, "", "", &failed);
    // Each call has a new Impl, so reported is 0 when the failure came from the cache. A first
    // load with three errors logs those three; a second call logs this one line instead of failing
    // silently.
    if (!o && failed && impl.reported == 0)
      impl.ReferError(nullptr, path, "", "", "the template has errors (reported when it was first loaded).");
    return o;
  });
}

std::shared_ptr<Asset> ContentLibrary::LoadAsset(const std::string& path, std::vector<ContentError>* errors) {
  Impl impl(*this);
  return impl.Collect(errors, [&] {
    bool failed = false;
    return impl.LoadAssetFile(path, nullptr, "", "", &failed);
  });
}

void ContentLibrary::LoadClipFiles(std::vector<ContentError>* errors) {
  Impl impl(*this);
  impl.Collect(errors, [&] {
    impl.LoadClips();
    return 0;
  });
}

std::shared_ptr<AudioClip> ContentLibrary::FindClip(const std::string& name,
                                                    std::vector<ContentError>* errors) {
  Impl impl(*this);
  return impl.Collect(errors, [&] {
    impl.LoadClips();
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // Reported under the folder's name, as no single file is at fault. This is not remembered:
    // each call for an unknown name logs it again.
    impl.ReferError(nullptr, "audio/", "", "", "no audio clip is named " + name + ".");
    return std::shared_ptr<AudioClip>();
  });
}

std::vector<std::string> ContentLibrary::ClipNames() {
  LoadClipFiles();
  std::vector<std::string> names;
  names.reserve(clips_.size());
  // The order is that of an unordered map; sort the result where the order matters.
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

bool ContentLibrary::BuildScene(const std::string& path, std::vector<ContentError>* errors,
                                bool asTemplates) {
  Impl impl(*this);
  return impl.Collect(errors, [&] { return impl.BuildSceneFile(path, asTemplates, nullptr); });
}

std::string ContentLibrary::ExpandScene(const std::string& path, std::vector<ContentError>* errors) {
  Impl impl(*this);
  std::string expanded;
  // Built as templates, so expanding a scene leaves no objects behind in the loaded one. The
  // result stays empty if the file has errors.
  impl.Collect(errors, [&] { return impl.BuildSceneFile(path, true, nullptr, &expanded); });
  return expanded;
}

SceneObject* ContentLibrary::LoadTemplateText(std::string_view text, const std::string& name,
                                              std::vector<ContentError>* errors) {
  Impl impl(*this);
  return impl.Collect(errors, [&] {
    bool failed = false;
    return impl.LoadTemplateFile(name, nullptr, "", "", &failed, &text);
  });
}

bool ContentLibrary::BuildSceneText(std::string_view text, const std::string& name,
                                    std::vector<ContentError>* errors, bool asTemplates) {
  Impl impl(*this);
  return impl.Collect(errors, [&] { return impl.BuildSceneFile(name, asTemplates, &text); });
}

std::vector<ContentError> ContentLibrary::CheckText(std::string_view text, const std::string& name) {
  std::vector<ContentError> errors;
  std::string err;
  // Parsed here just to choose the kind of file by its keys; the loaders parse the text again. The
  // keys are tried in the order scene, template, type, clips, so a file with several counts as the
  // first of them.
  auto doc = ParseOrderedJson(text, &err);
  Impl impl(*this);
  impl.Collect(&errors, [&] {
    if (!doc || !doc->is_object()) {
      impl.ReferError(nullptr, name, "", "",
                      doc ? "the file must hold a JSON object." : "the file is not valid JSON: " + err);
    } else if (doc->contains("scene")) {
      // Read as templates and destroyed again, so checking a scene adds nothing to the world's
      // loaded scene.
      impl.BuildSceneFile(name, true, &text);
    } else if (doc->contains("template")) {
      bool failed = false;
      impl.LoadTemplateFile(name, nullptr, "", "", &failed, &text);
    } else if (doc->contains("type")) {
      bool failed = false;
      impl.LoadAssetFile(name, nullptr, "", "", &failed, &text);
    } else if (doc->contains("clips")) {
      impl.LoadClipText(name, &text);
    } else {
      impl.ReferError(
          nullptr, name, "", "",
          "the file is not a scene, template, asset or clip list: it needs a \"scene\", \"template\", "
          "\"type\" or \"clips\" key.");
    }
    return 0;
  });
  return errors;
}

std::string ContentLibrary::PathOf(const SceneObject* templateRoot) const {
  if (!templateRoot) return {};
  // SetRoot empties the caches but not the two path maps, so an entry here can be out of date. The
  // comparison with the cache below decides whether it still counts.
  auto it = templatePaths_.find(templateRoot->Id().Key());
  if (it == templatePaths_.end()) return {};
  // Only while the cache still holds that very object.
  auto t = templates_.find(it->second);
  return t != templates_.end() && t->second.Get() == templateRoot ? it->second : std::string();
}

std::string ContentLibrary::PathOf(const Asset* asset) const {
  auto it = assetPaths_.find(asset);
  if (it == assetPaths_.end()) return {};
  auto a = assets_.find(it->second);
  // The key is a bare address, which a later asset could reuse after the first was freed. The
  // cache has to hold this same pointer under that file before the name is returned.
  return a != assets_.end() && a->second.get() == asset ? it->second : std::string();
}

}  // namespace engine

namespace engine {

std::vector<ContentError> CheckContent(const std::string& root, int* filesChecked) {
  std::vector<ContentError> errors;
  // A world of its own, so checking does not disturb the templates, clips or scenes of a running
  // game.
  World world;
  auto& lib = world.GetSystem<ContentLibrary>();
  lib.SetRoot(root);
  std::error_code ec;
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(root, ec)) {
    errors.push_back({root, "", "", "the content folder does not exist."});
    Log::Error("Content: " + errors.back().ToString());
    if (filesChecked) *filesChecked = 0;
    return errors;
  }
  files = JsonFilesUnder(root, root);
  // One Impl serves the whole check. A file first loaded through a reference reports its errors
  // then, into the same list; its own turn in the loop finds the cached result and adds no
  // duplicates.
  ContentLibrary::Impl impl(lib);
  // The first file seen for each build index, used both to name the holder of a duplicate and to
  // find absent scenes at the end.
  std::map<std::int64_t, std::string> scenes;
  impl.Collect(&errors, [&] {
    for (const std::string& file : files) {
      const bool outside = LeadsOutside(root, root + "/" + file);
      auto text = outside ? std::nullopt : ReadWholeFile(root + "/" + file, kMaxContentFileBytes);
      auto doc = text ? ParseOrderedJson(*text) : std::nullopt;
      bool failed = false;
      // Images name their sprites: a name with no drawing would show as a bare rectangle.
      if (doc)
        for (const ContentError& e : CheckSpriteNames(file, *text)) {
          ContentLibrary::Impl::FileLoad fl{impl, file};
          fl.Error(e.path, e.field, e.message);
          impl.Finish(fl);
        }
      if (doc && doc->is_object() && doc->contains("template")) {
        impl.LoadTemplateFile(file, nullptr, "", "", &failed);
      } else if (doc && doc->is_object() && doc->contains("type")) {
        impl.LoadAssetFile(file, nullptr, "", "", &failed);
      } else if (doc && doc->is_object() && doc->contains("clips")) {
        // The first clip file under "audio/" reads them all through LoadClips; for the others the
        // call returns at once.
        if (file.starts_with("audio/"))
          impl.LoadClips();
        else
          impl.ReferError(nullptr, file, "", "",
                          "clip files belong in the folder 'audio/', where clips are looked up.");
      } else if (doc && doc->is_object() && doc->contains("scene")) {
        impl.BuildSceneFile(file, true, nullptr);
        // The index is looked at apart from the build, which checks it but does not return it. An
        // invalid one was reported there and is skipped here.
        if (auto index = doc->contains("buildIndex") ? ReadInt((*doc)["buildIndex"], 0, 99) : std::nullopt) {
          if (!file.starts_with("scenes/"))
            impl.ReferError(nullptr, file, "", "",
                            "scene files belong in the folder 'scenes/', where the game looks.");
          else if (auto [it, fresh] = scenes.emplace(*index, file); !fresh)
            impl.ReferError(nullptr, file, "", "buildIndex",
                            "the build index " + std::to_string(*index) + " is taken by " + it->second + ".");
        }
      } else {
        std::string_view t = text ? std::string_view(*text) : std::string_view();
        if (text) {
          ContentLibrary::Impl::FileLoad fl{impl, file};
          // Given the text already read, this does not open the file again. It adds an error if
          // the text is not a JSON object; if it adds none, the document is sound but has none of
          // the four keys.
          impl.ReadFile(fl, file, &t);  // reports unreadable JSON
          if (fl.errors.empty())
            fl.Error(
                "", "",
                "the file is not a scene, template, asset or clip list: it needs a \"scene\", \"template\", "
                "\"type\" or \"clips\" key.");
          impl.Finish(fl);
        } else {
          impl.ReferError(nullptr, file, "", "",
                          outside
                              ? "the file is a link that leads outside the content folder; it is not read."
                              : "the file cannot be read.");
        }
      }
    }
    // Scenes are entered by their index even if they have other errors, so a broken scene 0 is
    // reported for its own errors and not as absent as well.
    for (auto [index, what] : {std::pair<int, const char*>{0, "the map scene"}, {1, "the play scene"}})
      if (!scenes.contains(index))
        impl.ReferError(nullptr, "scenes/", "", "",
                        "there is no scene with build index " + std::to_string(index) + " (" + what + ").");
    return 0;
  });
  if (filesChecked) *filesChecked = static_cast<int>(files.size());
  return errors;
}

}  // namespace engine
