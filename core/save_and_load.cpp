#include "core/save_and_load.h"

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
  if (engine::FileExists(path)) {
    auto text = engine::ReadWholeFile(path);
    if (!text) {
      SetAsideBadFile(path, "cannot be read");
    } else {
      std::string error;
      std::vector<std::string> problems;
      auto record = GunSaveClass::FromJsonText(*text, error, problems);
      if (!record) {
        SetAsideBadFile(path, "does not parse as a save record (" + error + ")");
      } else {
        gunSaveClass = std::move(*record);
        if (!problems.empty()) {
          std::string list;
          for (const auto& p : problems) list += (list.empty() ? "" : "; ") + p;
          // The readable fields are loaded; the original stays beside the new file for recovery.
          SetAsideBadFile(path, "has fields of the wrong type: " + list);
        }
      }
    }
  }
  if (!gunSaveClass.isInitialized) gunSaveClass.InitializeGuns();
  CheckIds();
  loaded_ = true;
}

void SaveAndLoad::CheckIds() {
  GunSaveClass& r = gunSaveClass;
  auto check = [](int& value, int count, const char* key) {
    if (value >= 0 && value < count) return;
    engine::Log::Error(std::string("Save record: ") + key + " " + std::to_string(value) +
                       " is out of range 0.." + std::to_string(count - 1) + "; using 0.");
    value = 0;
  };
  check(r.currentGunEquipped, r.TotalGun(), "currentGunEquipped");
  check(r.currentSpecialWeaponEquipped, r.TotalSpecialWeapon(), "currentSpecialWeaponEquipped");
  check(r.currentTroopEquipped, r.TotalTroop(), "currentTroopEquipped");
  check(r.currentLevelIndex, r.currentMaxLevel, "currentLevelIndex");
}

void SaveAndLoad::SetAsideBadFile(const std::string& path, const std::string& reason) {
  std::string aside = path + ".unreadable";
  for (int n = 1; engine::FileExists(aside); ++n) aside = path + ".unreadable." + std::to_string(n);
  bool moved = engine::RenameFile(path, aside);
  if (!moved) fileKeptUnmoved_ = true;
  engine::Log::Error("Save file '" + path + "' " + reason + "; " +
                     (moved ? "moved to '" + aside + "'" : std::string("it could not be moved aside")) +
                     ". Starting from the values that could be read.");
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
    return;
  }
  // WriteFileAtomic logs a failure and keeps the old file.
  engine::WriteFileAtomic(SavePath(), gunSaveClass.ToJsonText());
}

OUTPOST_REGISTER_COMPONENT(SaveAndLoad);
