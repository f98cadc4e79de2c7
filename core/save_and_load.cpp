#include "core/save_and_load.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// Writes the record asked for during a frame once, at the frame's end, on the main thread. When the
// frame ends in a scene change, the write waits for the new scene's wakes (which save too: a return
// to the map counts a session) and takes them along, once the scene is loaded.
class SaveWriter : public engine::System {
 public:
  explicit SaveWriter(engine::World& world) : world_(world) {}
  void Ask(SaveAndLoad& save) { waiting_ = &save; }
  // Saves asked for now still belong to the frame that just ended.
  bool Gathering() const { return world_.InFrame() || loadFollows_; }
  void EndOfFrame() override {
    loadFollows_ = world_.SceneLoadPending();
    if (!loadFollows_) Write();
  }
  void SceneLoaded(int) override {
    loadFollows_ = false;
    Write();
  }

 private:
  void Write() {
    if (SaveAndLoad* save = waiting_.Get()) save->WriteIfAsked();
    waiting_.Reset();
  }
  engine::World& world_;
  engine::Ref<SaveAndLoad> waiting_;
  bool loadFollows_ = false;
};

}  // namespace

std::string SaveAndLoad::SavePathFor(const std::string& dataFolder) {
  // Intentionally no separator: the file is named after the data folder, beside it
  // ("<folder>saveAndLoad.Json").
  return dataFolder + "saveAndLoad.Json";
}

std::string SaveAndLoad::SavePath() {
  return SavePathFor(engine::DataFolder::Path());
}

void SaveAndLoad::OnWake() {
  // Every copy resets the clocks, so each load of a scene with a copy runs at time scale 1.
  engine::Time::SetTimeScale(1);
  engine::Time::SetTargetFrameRate(60);
  if (!KeepFirstCopy(*this, isCreated)) return;
  Load();
}

void SaveAndLoad::OnQuit() {
  // Written before the world goes, whether or not a frame is running.
  Save();
  WriteIfAsked();
}

void SaveAndLoad::Load() {
  const std::string path = SavePath();
  struct stat st{};
  std::string why;
  auto text = engine::ReadWholeFile(path, engine::kMaxFileBytes, &why);
  const bool denied = !text && errno == EACCES;
  const bool linked = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (!text && denied) {
    // Another user's file (a run as another user): it is the player's progress, not damage.
    fileKeptUnmoved_ = true;
    engine::Log::Error("Save file '" + path + "' cannot be read (" + why +
                       "); it is left as it is and this run's progress is not saved.");
  } else if (!text) {
    if (::lstat(path.c_str(), &st) == 0) MoveAsideBadFile(path, "cannot be read (" + why + ")");
  } else {
    std::string error;
    std::vector<std::string> problems;
    auto record = GunSaveClass::FromJsonText(*text, error, problems);
    if (!record) {
      // The parser's message quotes the text; through a link that text may be any file's.
      MoveAsideBadFile(
          path, "does not parse as a save record (" +
                    (linked ? std::string("reached through a link, so nothing of it is quoted") : error) +
                    ")");
    } else {
      gunSaveClass = std::move(*record);
      if (!gunSaveClass.isInitialized) problems.push_back("the record was never initialised: starting fresh");
      // Nothing the file held is lost without a copy: the first save replaces it.
      if (!problems.empty()) KeepOriginalCopy(path, *text, problems);
    }
  }
  if (!gunSaveClass.isInitialized) gunSaveClass.InitializeGuns();
  loaded_ = true;
}

void SaveAndLoad::KeepOriginalCopy(const std::string& path, std::string_view text,
                                   const std::vector<std::string>& problems) {
  std::string list;
  for (const auto& p : problems) list += (list.empty() ? "" : "; ") + p;
  const std::string copy = engine::WriteAsideCopy(path, ".original", text);
  if (copy.empty()) fileKeptUnmoved_ = true;
  engine::Log::Error("Save file '" + path + "' loaded with changes (" + list +
                     "); everything else is kept as it was. " +
                     (copy.empty() ? std::string("No copy could be made, so the file is not overwritten.")
                                   : "The original is kept as '" + copy + "'."));
}

void SaveAndLoad::MoveAsideBadFile(const std::string& path, const std::string& reason) {
  // Never over an earlier copy: with no free name left the file stays and is not overwritten.
  const std::string aside = engine::MoveAside(path, ".unreadable");
  const bool moved = !aside.empty();
  if (!moved) fileKeptUnmoved_ = true;
  engine::Log::Error("Save file '" + path + "' " + reason + "; " +
                     (moved ? "moved to '" + aside + "'"
                            : std::string("it could not be moved aside, so it is not overwritten")) +
                     ". Starting with a fresh record.");
}

void SaveAndLoad::Save() {
  if (!loaded_) {
    // Writing before the load would replace the player's file with an empty record.
    engine::Log::Warning("SaveAndLoad.Save before the record was loaded; nothing written.");
    return;
  }
  saveAsked_ = true;
  // Each write waits for the disk twice; a frame asks for several (a purchase, a mission's end),
  // so they are gathered into one write at the frame's end.
  if (engine::World& w = world(); !w.HasQuit()) {
    SaveWriter& writer = w.GetSystem<SaveWriter>();
    if (writer.Gathering()) {
      writer.Ask(*this);
      return;
    }
  }
  WriteIfAsked();
}

void SaveAndLoad::WriteIfAsked() {
  if (!saveAsked_) return;
  saveAsked_ = false;
  WriteNow();
}

void SaveAndLoad::WriteNow() {
  if (fileKeptUnmoved_) {
    engine::Log::Error("Save file '" + SavePath() +
                       "' is kept as it is for recovery; progress is not saved.");
    lastSaveFailed_ = true;
    return;
  }
  // WriteFileAtomic logs a failure and keeps the old file.
  lastSaveFailed_ = !engine::WriteFileAtomic(SavePath(), gunSaveClass.ToJsonText());
}

OUTPOST_REGISTER_COMPONENT(SaveAndLoad);
