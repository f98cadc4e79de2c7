#pragma once
// Owner of the live save record for the whole run: reads it once when the first copy wakes,
// writes it on request and at quit.
#include <string>
#include <string_view>
#include <vector>

#include "core/gun_save_class.h"
#include "core/item_holders.h"
#include "core/singleton.h"
#include "engine/core/object.h"

class SaveAndLoad : public Singleton<SaveAndLoad> {
 public:
  // Wakes before every component that reads or saves the record in its own wake.
  static constexpr int kExecutionOrder = -1000;

  GunSaveClass gunSaveClass;
  // Holders in item-id order: the position is the id.
  std::vector<engine::Ref<Gun>> gunList;
  std::vector<engine::Ref<SpecialWeapon>> specialWeaponList;
  std::vector<engine::Ref<Troop>> troopList;

  // Marks the record to be written at the end of the caller's frame: every save asked for in one
  // frame is one write (with the saves of a scene change that ends the frame). Asked for outside a
  // frame (the first scene's load, a test), it is written at once.
  void Save();
  void Load();
  // Writes the record now if a save is waiting (the frame's end, a scene change, quit).
  void WriteIfAsked();
  bool SaveWaiting() const { return saveAsked_; }

  // Registered by look-up only: these replace the base handlers.
  void OnWake() override;
  void OnQuit() override;

  // The save file: the data folder's path with the name appended without a separator. With the
  // data folder inside the game's folder ("D/files"), the file lands there too ("D/filessaveAndLoad.Json").
  static std::string SavePath();
  // The same rule for another data folder (the place earlier versions used).
  static std::string SavePathFor(const std::string& dataFolder);
  // A fresh run in the same process (tests): the next copy to wake loads again.
  static void ResetRunState() {
    isCreated = false;
    lastSaveFailed_ = false;
  }
  // The last Save of the run did not reach the file (the program reports it at exit).
  static bool LastSaveFailed() { return lastSaveFailed_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("gunSaveClass", &SaveAndLoad::gunSaveClass).Field("gunList", &SaveAndLoad::gunList);
    b.Field("specialWeaponList", &SaveAndLoad::specialWeaponList).Field("troopList", &SaveAndLoad::troopList);
    b.Operation("Save", &SaveAndLoad::Save);
  }

 private:
  void MoveAsideBadFile(const std::string& path, const std::string& reason);
  void WriteNow();
  void KeepOriginalCopy(const std::string& path, std::string_view text,
                        const std::vector<std::string>& problems);

  static inline bool isCreated = false;
  static inline bool lastSaveFailed_ = false;
  bool loaded_ = false;
  bool fileKeptUnmoved_ = false;  // a bad file that could not be set aside is never overwritten
  bool saveAsked_ = false;
};
