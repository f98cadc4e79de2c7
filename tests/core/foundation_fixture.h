#pragma once
// A stepped world with its own temporary data folder and a fresh run's static state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/ddol_containers.h"
#include "core/save_and_load.h"
#include "engine/core/storage.h"
#include "test_world.h"

class FoundationTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    SaveAndLoad::ResetRunState();
    GunContainerDDOL::ResetRunState();
    SpecialWeaponDDOL::ResetRunState();
    TroopDDOL::ResetRunState();
  }

  // Registers a scene built by `build` and loads it at once.
  void LoadScene(int buildIndex, std::function<void(engine::World&)> build) {
    world().RegisterScene(buildIndex, "Scene" + std::to_string(buildIndex), [build](engine::World& w) {
      build(w);
      return true;
    });
    ASSERT_TRUE(world().LoadSceneNow(buildIndex));
  }
  void WriteSave(const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomic(SaveAndLoad::SavePath(), text));
  }
  std::string ReadSave() { return engine::ReadWholeFile(SaveAndLoad::SavePath()).value_or("<missing>"); }
};
