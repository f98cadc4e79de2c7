#pragma once
// Content: scenes, object templates, data assets and audio clips read from the JSON files under
// `content/` onto the component type registry (see content/README.md for the format).
//
// Every file is checked whole: each problem becomes one ContentError (file, JSON path of the
// object, field, sentence), all of them are logged, and whatever holds errors is not used: a
// template or asset with errors loads as none, a scene with errors does not start.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

struct ContentError {
  std::string file;     // as named in references: relative to the content folder
  std::string path;     // JSON path of the object or entry, "/objects/0/children/2"
  std::string field;    // "Turret.range", "onClick[1].operation", or empty
  std::string message;  // a plain sentence
  // "scenes/play.json: /objects/0 field Turret.range: expected a number, found text."
  std::string ToString() const;
};

// The content folder of the source tree (the program's default).
std::string DefaultContentRoot();

// The loaded content of one world: templates, assets and clips, cached by file so that a level's
// enemies share one template however many scenes use it. Templates live as long as the world.
class ContentLibrary : public System {
 public:
  explicit ContentLibrary(World& world);

  // The folder every content path is relative to.
  void SetRoot(std::string root);
  const std::string& Root() const { return root_; }

  // Each returns none when the file has errors (or is missing); the errors are logged and, when
  // `errors` is given, appended to it. A file's errors are reported at its first load only.
  SceneObject* LoadTemplate(const std::string& path, std::vector<ContentError>* errors = nullptr);
  std::shared_ptr<Asset> LoadAsset(const std::string& path, std::vector<ContentError>* errors = nullptr);
  // Clips come from every clip file under the folder's "audio/".
  std::shared_ptr<AudioClip> FindClip(const std::string& name, std::vector<ContentError>* errors = nullptr);
  // The names of every clip of the folder (reading the clip files when not read yet).
  std::vector<std::string> ClipNames();
  // Reads the clip files now (once per folder), for checking.
  void LoadClipFiles(std::vector<ContentError>* errors = nullptr);
  // Builds a scene file's objects into the loaded scene (call it from a scene builder); false
  // when the file has errors. With `asTemplates` the roots become templates instead (checking).
  bool BuildScene(const std::string& path, std::vector<ContentError>* errors = nullptr,
                  bool asTemplates = false);

  // A scene file written out again with every instance expanded (WriteScene of what it builds),
  // so two ways of writing a scene can be compared object by object; empty when it has errors.
  std::string ExpandScene(const std::string& path, std::vector<ContentError>* errors = nullptr);

  // The same from text, named `name` in messages and in the cache (tests, fuzzing, tools).
  SceneObject* LoadTemplateText(std::string_view text, const std::string& name,
                                std::vector<ContentError>* errors = nullptr);
  bool BuildSceneText(std::string_view text, const std::string& name,
                      std::vector<ContentError>* errors = nullptr, bool asTemplates = false);
  // Loads any kind of file from text (checking and fuzzing); returns its errors.
  std::vector<ContentError> CheckText(std::string_view text, const std::string& name);

  // The file a loaded template or asset came from, or empty.
  std::string PathOf(const SceneObject* templateRoot) const;
  std::string PathOf(const Asset* asset) const;

  // Internal to the loader.
  struct Impl;

 private:
  friend struct Impl;
  World& world_;
  std::string root_;
  std::unordered_map<std::string, Ref<SceneObject>> templates_;  // none: failed
  std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
  std::unordered_map<std::uint64_t, std::string> templatePaths_;
  std::unordered_map<const Asset*, std::string> assetPaths_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  bool clipsLoaded_ = false;
  std::unordered_set<std::string> loading_;  // files being read: a file that needs itself is an error
};

// Writes an object tree out as a template file: every declared field of every component,
// references inside the tree by local id, templates and assets by their file, clips by name.
// Loading the text gives the same objects (instances come back expanded).
std::string WriteTemplate(const SceneObject& root, const ContentLibrary* library = nullptr);

// The same for a whole scene: its root objects as one scene file, references between them by
// local id.
std::string WriteScene(const std::string& name, int buildIndex, const std::vector<const SceneObject*>& roots,
                       const ContentLibrary* library = nullptr);

// Registers every scene file in `<root>/scenes` with the world by its build index; each builds
// from its file when loaded (and does not start if the file has errors). Returns how many.
int RegisterContentScenes(World& world, const std::string& root);

// Checks every .json file under `root` (and that scenes 0 and 1 exist); returns all errors.
// `filesChecked`, when given, receives the number of files read.
std::vector<ContentError> CheckContent(const std::string& root, int* filesChecked = nullptr);

}  // namespace engine
