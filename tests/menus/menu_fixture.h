#pragma once
// The real menu scene (scene 0 of the game's content) on a stepped world, with a finger to tap it,
// the save record seeded before it loads, and readers for what the screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../services/services_fixture.h"
#include "core/ddol_containers.h"
#include "core/save_and_load.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/core/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/services_bootstrap.h"
#include "touchscreen.h"

class MenuTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ServicesBootstrap::isCreated = false;
    SaveAndLoad::ResetRunState();
    GunContainerDDOL::ResetRunState();
    SpecialWeaponDDOL::ResetRunState();
    TroopDDOL::ResetRunState();
    ASSERT_GE(engine::RegisterContentScenes(world(), engine::DefaultContentRoot()), 2);
  }

  // A first-run record changed by `edit`, written as the save file.
  static GunSaveClass Record(const std::function<void(GunSaveClass&)>& edit = {}) {
    GunSaveClass record;
    record.InitializeGuns();
    if (edit) edit(record);
    return record;
  }
  void WriteRecord(const GunSaveClass& record) {
    ASSERT_TRUE(engine::WriteFileAtomic(SaveAndLoad::SavePath(), record.ToJsonText()));
  }
  // Loads the menu on that record and waits, as a player would, for the start-up overlay (which
  // takes every touch while it is up) to go and the opening slide to end.
  void LoadMenu(const std::function<void(GunSaveClass&)>& edit = {}) {
    WriteRecord(Record(edit));
    ASSERT_TRUE(world().LoadSceneNow(0));
    WaitForTheStartUpOverlay();
    StepSeconds(0.6);
  }
  // Steps until the start-up overlay has gone, as a player waits before tapping.
  void WaitForTheStartUpOverlay() {
    for (int i = 0; i < 60 * 10 && StartUpOverlayShown(); ++i) Step();
    ASSERT_FALSE(StartUpOverlayShown()) << "the start-up overlay never went";
  }
  bool StartUpOverlayShown() {
    const ServicesBootstrap* bootstrap = world().FindFirstActive<ServicesBootstrap>();
    const engine::SceneObject* overlay = bootstrap ? bootstrap->loadingObject.Get() : nullptr;
    return overlay && overlay->ActiveInHierarchy();
  }

  GunSaveClass& Live() { return SaveAndLoad::instance()->gunSaveClass; }
  GunSaveClass Saved() {
    std::string error;
    std::vector<std::string> problems;
    auto text = engine::ReadWholeFile(SaveAndLoad::SavePath());
    auto record = GunSaveClass::FromJsonText(text.value_or(""), error, problems);
    EXPECT_TRUE(record.has_value()) << error;
    return record.value_or(GunSaveClass{});
  }

  // An object of the loaded scene by its path of names from a root ("Canvas/UIPannel/PlayUI").
  engine::SceneObject* At(const std::string& path) {
    const std::string root = path.substr(0, path.find('/'));
    for (engine::SceneObject* r : world().ActiveScene().Roots()) {
      if (r->Name() != root) continue;
      if (root.size() == path.size()) return r;
      if (engine::SceneObject* o = r->FindChild(path.substr(root.size() + 1))) return o;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  std::string TextOf(const std::string& path) {
    engine::SceneObject* o = At(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!t) ADD_FAILURE() << path << " has no text label";
    return t ? t->text : "<none>";
  }
  bool Active(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o && o->ActiveInHierarchy();
  }
  // Its own flag, whatever its parents show.
  bool Shown(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o && o->ActiveSelf();
  }
  // Whether the button takes a tap: shown, enabled and interactable.
  bool Pressable(const std::string& path) {
    engine::SceneObject* o = At(path);
    engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b) ADD_FAILURE() << path << " is no button";
    return b && b->IsInteractable();
  }
  // A tap, then the frames a person waits for what it opened to settle.
  void Tap(const std::string& path, double settleSeconds = 0.4) {
    engine::SceneObject* o = At(path);
    if (!o) return;
    finger.Tap(*o);
    StepSeconds(settleSeconds);
  }
  int Plays(const std::string& clip) { return world().GetSystem<engine::AudioSystem>().CountPlays(clip); }

  static constexpr const char* kUI = "Canvas/UIPannel/";
  static std::string Bar(const std::string& button) { return std::string(kUI) + "BottomBar/" + button; }
  static std::string Armory(const std::string& rest) { return std::string(kUI) + "ArmoryUI/" + rest; }
  // A row control: category "Main" (guns), "Special" or "Troop".
  static std::string Row(const std::string& category, int id, const std::string& control) {
    const std::string group = category == "Main"      ? "MainWeaponGroup"
                              : category == "Special" ? "SpecialWeaponGroup"
                                                      : "TroopGroup";
    return Armory(group + "/List/Row " + std::to_string(id) + "/" + control);
  }
  static std::string ShowCase(const std::string& category, const std::string& control) {
    const std::string panel = category == "Main"      ? "GunShowPannel"
                              : category == "Special" ? "SpecialWeaponShowPannel"
                                                      : "TroopShowPannel";
    return Armory(panel + "/" + control);
  }
  // Opens the armory on a category's list.
  void OpenArmory(const std::string& category = "Main") {
    Tap(Bar("ArmoryTab"));
    if (category == "Special") Tap(Armory("SpecialTab"));
    if (category == "Troop") Tap(Armory("TroopsTab"));
  }

  testing_support::Touchscreen finger{tw};
};
