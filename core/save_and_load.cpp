#include "core/save_and_load.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/storage.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

std::string SaveAndLoad::SavePath() {
  // Intentionally no separator: the file lies beside the data folder, named after it
  // ("<folder>saveAndLoad.Json"). Saved files of every earlier run are found there.
  return engine::DataFolder::Path() + "saveAndLoad.Json";
}

void SaveAndLoad::OnWake() {
  // Every copy resets the clocks, so each load of a scene with a copy runs at time scale 1.
  engine::Time::SetTimeScale(1);
  engine::Time::SetTargetFrameRate(60);
  if (!KeepFirstCopy(*this, isCreated)) return;
  Load();
}

void SaveAndLoad::OnQuit() {
  Save();
}

void SaveAndLoad::Load() {
  const std::string path = SavePath();
  struct stat st{};
  std::string why;
  auto text = engine::ReadWholeFile(path, engine::kMaxFileBytes, &why);
  if (!text) {
    if (::lstat(path.c_str(), &st) == 0) MoveAsideBadFile(path, "cannot be read (" + why + ")");
  } else {
    std::string error;
    std::vector<std::string> problems;
    auto record = GunSaveClass::FromJsonText(*text, error, problems);
    if (!record) {
      MoveAsideBadFile(path, "does not parse as a save record (" + error + ")");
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
  std::string aside = path + ".unreadable";
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) && n <= 1000; ++n)
    aside = path + ".unreadable." + std::to_string(n);
  bool moved = engine::RenameFile(path, aside);
  if (!moved) fileKeptUnmoved_ = true;
  engine::Log::Error("Save file '" + path + "' " + reason + "; " +
                     (moved ? "moved to '" + aside + "'" : std::string("it could not be moved aside")) +
                     ". Starting with a fresh record.");
}

void SaveAndLoad::Save() {
  if (!loaded_) {
    // Writing before the load would replace the player's file with an empty record.
    engine::Log::Warning("SaveAndLoad.Save before the record was loaded; nothing written.");
    return;
  }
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
