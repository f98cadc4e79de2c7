#include "battle/mission/game_manager.h"

#include <cmath>
#include <string>

#include "battle/mission/level_controller.h"
#include "battle/mission/mission_content_check.h"
#include "battle/player/player_controller.h"
#include "battle/player/player_health.h"
#include "battle/player/protected_tank.h"
#include "core/save_and_load.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "services/ads_utility.h"

namespace {
std::string WholeNumber(double value) {
  return std::to_string(static_cast<long long>(std::llround(value)));
}

// The level's file, for messages about its content.
std::string LevelFile(engine::World& world, const engine::SceneObject& level) {
  std::string file = world.GetSystem<engine::ContentLibrary>().PathOf(&level);
  return file.empty() ? level.Name() : file;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void GameManager::OnWake() {
  engine::Time::SetTimeScale(0);
  LoadLevel();
  SetUpAllPannel();
}

void GameManager::LoadLevel() {
  SaveAndLoad* save = SaveAndLoad::instance();
  if (!save) WarnOnce("no save record: playing level index 0");
  // The index comes from the save file; one without a level would index past the table, so it
  // falls back to the first level, and the record is corrected in memory so that every later
  // reader (the level's set-up, the enemies, the troops) agrees on the level being played.
  int index = save ? save->gunSaveClass.currentLevelIndex : 0;
  if (index < 0 || index >= static_cast<int>(levelTemplate.size())) {
    engine::Log::Warning(Where() + ": level index " + std::to_string(index) + " has no level template (" +
                         std::to_string(levelTemplate.size()) + " levels); playing level index 0");
    index = 0;
    if (save) save->gunSaveClass.currentLevelIndex = 0;
  }
  currentLevelIndex = index;
  SetLabel(levelDisplay_Txt, "levelDisplay_Txt", "LEVEL: " + std::to_string(currentLevelIndex));

  const engine::SceneObject* level = currentLevelIndex < static_cast<int>(levelTemplate.size())
                                         ? levelTemplate[currentLevelIndex].Get()
                                         : nullptr;
  // The checker's rules for a level, so the game refuses what the checker refuses: brought in, such
  // a level could never end, or would end at once and pay a win for nothing. (A bare template with
  // no level controller, as the scene tests use, is brought in as it is.)
  if (level && level->GetComponent<LevelController>() &&
      !CheckLevelTemplate(LevelFile(world(), *level), *level).empty()) {
    engine::Log::Error(Where() + ": level index " + std::to_string(currentLevelIndex) +
                       " cannot be played: its content has the errors above; back to the map");
    world().LoadScene(0);
    return;
  }
  if (level) {
    thisLevel = world().Instantiate(*level, engine::Vec3(0), transform().Rotation());
  } else {
    engine::Log::Error(Where() + ": no level template for level index " + std::to_string(currentLevelIndex));
  }

  randomBackGroundMusic = world().random().RangeInclusive(0, 1);
  if (randomBackGroundMusic == 0)
    SetPanelActive(backGroundMusic_1, "backGroundMusic_1", true);
  else
    SetPanelActive(backGroundMusic_2, "backGroundMusic_2", true);
}

void GameManager::SetUpAllPannel() {
  SetPanelActive(missionComplete_Pannel, "missionComplete_Pannel", false);
  SetPanelActive(revive_Pannel, "revive_Pannel", false);
  SetPanelActive(missionFailed_Pannel, "missionFailed_Pannel", false);
  SetPanelActive(inGameUIUX_Pannel, "inGameUIUX_Pannel", false);
  if (pause_Pannel) pause_Pannel->SetActive(false);
  StartHoldToPlay_Tutorial();
}

void GameManager::StartHoldToPlay_Tutorial() {
  SetPanelActive(HoldToPlay_Pannel, "HoldToPlay_Pannel", true);
  // The clock stands still under this panel: these move only with tweens in real time.
  if (engine::SceneObject* text = HoldToPlay_Tutorial_Text.Get())
    engine::Tween::Scale(text, engine::Vec3(1.3f), 1)
        .SetEase(engine::Ease::InOutQuart)
        .SetLoops(-1, engine::LoopType::Yoyo);
  if (engine::SceneObject* hand = HoldToPlay_Hand.Get())
    engine::Tween::Move(hand, hand->transform().Position() + engine::Vec3(200, 0, 0), 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// ---------------------------------------------------------------- play

void GameManager::PlayButton_HoldToPlay() {
  StartRoutine(ActiveAllPannel(this));
  UpdateKillCounter();
  engine::Time::SetTimeScale(1);
  const char* objective = "LIBRATE THE CAMP";
  if (currentLevelIndex == 8)
    objective = "PROTECT OUR STEEL TANK ";
  else if (currentLevelIndex == 3)
    objective = "DEFEAT ALL ENEMIES";
  else if (currentLevelIndex == 9)
    objective = "DEFEAT THE TANK BOSS";
  SetLabel(missionObject_Txt, "missionObject_Txt", objective);
}

engine::Routine GameManager::ActiveAllPannel(GameManager* self) {
  self->SetPanelActive(self->HoldToPlay_Pannel, "HoldToPlay_Pannel", false);
  self->SetPanelActive(self->inGameUIUX_Pannel, "inGameUIUX_Pannel", true);
  struct Pop {
    engine::SceneObject* panel;
    engine::Ease ease;
  };
  const Pop pops[] = {{self->MissionObjectPannel.Get(), engine::Ease::InOutBounce},
                      {self->fireRate_Pannel.Get(), engine::Ease::InOutQuad},
                      {self->killCounter_Pannel.Get(), engine::Ease::InOutQuad}};
  for (const Pop& pop : pops) {
    if (!pop.panel) continue;
    pop.panel->SetActive(true);
    pop.panel->transform().SetLocalScale(engine::Vec3(0));
    engine::Tween::Scale(pop.panel, engine::Vec3(1), 1.5f).SetDelay(0.5f).SetEase(pop.ease);
  }
  co_await engine::WaitGameSeconds(5);
  // The objective shrinks away but stays active.
  if (engine::SceneObject* objective = self->MissionObjectPannel.Get())
    engine::Tween::Scale(objective, engine::Vec3(0), 2).SetEase(engine::Ease::OutElastic);
}

void GameManager::UpdateKillCounter() {
  SetLabel(killCounter_Txt, "killCounter_Txt", std::to_string(killCounter));
}

void GameManager::UpdateProgressBar() {
  engine::Slider* bar = levelProgress_Slider.Get();
  if (!bar) {
    WarnOnce("levelProgress_Slider is not set: the progress bar is not shown");
    return;
  }
  if (totalEnemyInLevel <= 0) {
    WarnOnce("the level's kill target is " + std::to_string(totalEnemyInLevel) +
             ": the progress bar shows 0");
    bar->SetValue(0);
    return;
  }
  bar->SetValue(static_cast<float>(killCounter) / static_cast<float>(totalEnemyInLevel));
}

// ---------------------------------------------------------------- mission end

void GameManager::EndMission(LevelController* levelController) {
  if (levelController) levelController->OnLevelEnd.Remove(this, &GameManager::EndMission);
  // A level that ends after the mission was lost pays nothing and unlocks nothing.
  if (missionOver_) return;
  // A fallen player has not won yet: the helicopter's flight, the troop's last kill or a bomb
  // runner's blast may end the level while the offer is up, and the answer decides the outcome.
  if (reviveOfferUp_) {
    levelEndHeld_ = true;
    return;
  }
  CompleteMission();
}

void GameManager::CompleteMission() {
  missionOver_ = true;
  levelEndHeld_ = false;
  CalculateReWard("MissionComplete");
  SaveDataMission(false);
  ShowMissionCompletePannel();
  AnimateMoney(missionComplete_Money_Reward, "missionComplete_Money_Reward");
  canPlay = false;
  if (PlayerController* player = PlayerController::instance())
    player->MissionCompleteCamera();
  else
    WarnOnce("no player controller: no mission-complete camera");
}

void GameManager::CalculateReWard(const std::string& endMissionType) {
  engine::Random& random = world().random();
  const double level = currentLevelIndex;
  if (endMissionType == "MissionComplete") {
    const int r = random.RangeInclusive(451, 552);
    rewardMoney = static_cast<float>(std::trunc(4.0 * (r + 0.3 * level)));
  } else if (endMissionType == "X2Money") {
    const int r = random.RangeInclusive(451, 552);
    rewardMoney = static_cast<float>(2.0 * std::trunc(4.0 * (r + 0.3 * level)));
  } else if (endMissionType == "MissionFailed") {
    rewardMoney = static_cast<float>(random.RangeInclusive(10, 29));
  }
}

void GameManager::SaveDataMission(bool x2) {
  SaveAndLoad* save = SaveAndLoad::instance();
  if (!save) {
    engine::Log::Error(Where() + ": no save record: the reward is lost");
    return;
  }
  GunSaveClass& record = save->gunSaveClass;
  // The doubled reward pays its second half here; its first half was paid at the mission end.
  record.currentMoney += x2 ? rewardMoney / 2 : rewardMoney;
  if (!x2) {
    int& L = record.currentLevelIndex;
    const int M = record.currentMaxLevel;
    int& U = record.levelUnlocked;
    // Compared as L + 1 (L < M, so it cannot overflow) rather than U - 1.
    if (L < M) {
      if (L + 1 == U) {
        L += 1;
        U += 1;
        record.isLevelUp = true;
      } else if (L + 1 < U) {
        L += 1;
      }
    }
    if (L == M) {
      // With fewer than two levels there is no earlier level to draw from.
      L = M - 2 >= 0 ? world().random().RangeInclusive(0, M - 2) : 0;
      engine::Log::Info("REACH MAX LEVEL, RANDOM LEVEL INDEX: " + std::to_string(L));
    }
  }
  save->Save();
}

void GameManager::SaveDataMissionFailed() {
  SaveAndLoad* save = SaveAndLoad::instance();
  if (!save) {
    engine::Log::Error(Where() + ": no save record: the consolation is lost");
    return;
  }
  save->gunSaveClass.currentMoney += rewardMoney;
  save->Save();
}

void GameManager::AnimateMoney(const engine::Ref<engine::Text>& label, const char* labelName) {
  SetLabel(label, labelName, "0");
  engine::Text* text = label.Get();
  if (!text) return;
  const float reward = rewardMoney;
  engine::Ref<engine::Text> target = label;
  engine::Tween::Value(text, 0, reward, 1.5f,
                       [target](float v) {
                         if (engine::Text* t = target.Get()) t->text = WholeNumber(v);
                       })
      .SetEase(engine::Ease::Linear)
      .OnComplete([target, reward] {
        if (engine::Text* t = target.Get()) t->text = WholeNumber(reward);
      });
}

void GameManager::ShowEndPannel(bool complete) {
  SetPanelActive(complete ? missionComplete_Pannel : missionFailed_Pannel,
                 complete ? "missionComplete_Pannel" : "missionFailed_Pannel", true);
  // Each list is written over its own length: a shorter head-shot list leaves its missing
  // entries out instead of writing past its end.
  for (const auto& label : killTotal_EndMission_Txt)
    SetLabel(label, "killTotal_EndMission_Txt", std::to_string(killCounter));
  for (const auto& label : headShotTotal_EndMission_Txt)
    SetLabel(label, "headShotTotal_EndMission_Txt", std::to_string(totalHeadShot));
  SetPanelActive(complete ? missionFailed_Pannel : missionComplete_Pannel,
                 complete ? "missionFailed_Pannel" : "missionComplete_Pannel", false);
  SetPanelActive(inGameUIUX_Pannel, "inGameUIUX_Pannel", false);
  SetPanelActive(revive_Pannel, "revive_Pannel", false);
}

void GameManager::ShowMissionCompletePannel() {
  ShowEndPannel(true);
}

void GameManager::ShowMissionFailedPannel() {
  ShowEndPannel(false);
}

void GameManager::ShowMissionFailed_RevivePannel() {
  SetPanelActive(revive_Pannel, "revive_Pannel", true);
  SetPanelActive(missionFailed_Pannel, "missionFailed_Pannel", false);
  SetPanelActive(missionComplete_Pannel, "missionComplete_Pannel", false);
  SetPanelActive(inGameUIUX_Pannel, "inGameUIUX_Pannel", false);
}

void GameManager::MissionFailed_Revive(PlayerHealth* playerHealth) {
  // At most one revive offer per play scene, and none once the mission has ended.
  if (playerHealth) playerHealth->OnLevelFailed.Remove(this, &GameManager::MissionFailed_Revive);
  if (missionOver_) return;
  reviveOfferUp_ = true;
  ShowMissionFailed_RevivePannel();
  canPlay = false;
}

void GameManager::MissionFailed() {
  if (missionOver_) return;
  missionOver_ = true;
  // A level end held for the answer is dropped: the refusal loses the mission.
  reviveOfferUp_ = false;
  levelEndHeld_ = false;
  // The offer is answered: a second tap on it in the moment before the failed panel shows must
  // reach nothing.
  SetPanelActive(revive_Pannel, "revive_Pannel", false);
  CalculateReWard("MissionFailed");
  SaveDataMissionFailed();
  // The consolation counts up on the failed panel's own money label.
  AnimateMoney(missionFailed_Money_Reward, "missionFailed_Money_Reward");
  canPlay = false;
  if (PlayerController* player = PlayerController::instance())
    player->MissionFailedCamera();
  else
    WarnOnce("no player controller: no mission-failed camera");
  StartRoutine(WaitToDisplayPannel(this, 1));
}

void GameManager::MissionFailed(ProtectedTank* protectedTank) {
  // Every copy of this handler goes, so a tank that subscribed on each of several enables still
  // fails the mission once.
  if (protectedTank)
    while (protectedTank->OnLevelFailed.Has(this, &GameManager::MissionFailed))
      protectedTank->OnLevelFailed.Remove(this, &GameManager::MissionFailed);
  if (missionOver_) return;
  missionOver_ = true;
  CalculateReWard("MissionFailed");
  SaveDataMissionFailed();
  SetLabel(missionFailed_Money_Reward, "missionFailed_Money_Reward", WholeNumber(rewardMoney));
  canPlay = false;
  if (PlayerController* player = PlayerController::instance())
    player->MissionFailedCamera();
  else
    WarnOnce("no player controller: no mission-failed camera");
  StartRoutine(WaitToDisplayPannel(this, 3.5f));
}

engine::Routine GameManager::WaitToDisplayPannel(GameManager* self, float time) {
  co_await engine::WaitGameSeconds(time);
  self->ShowMissionFailedPannel();
  co_await engine::WaitGameSeconds(8);
  const engine::Ref<GameManager> ref(self);
  AdsUtility::ShowInterstitialAds("LoadScene", [ref] {
    if (GameManager* game = ref.Get()) game->world().LoadScene(0);
  });
}

// ---------------------------------------------------------------- pause, revive, scene changes

void GameManager::PauseGame() {
  engine::Time::SetTimeScale(0);
  canPlay = false;
  SetPanelActive(pause_Pannel, "pause_Pannel", true);
}

void GameManager::Continue() {
  // The pause panel stays up until the ad has closed.
  const engine::Ref<GameManager> self(this);
  AdsUtility::ShowInterstitialAds("BackToMenuScene", [self] {
    engine::Time::SetTimeScale(1);
    canPlay = true;
    if (GameManager* game = self.Get()) game->SetPanelActive(game->pause_Pannel, "pause_Pannel", false);
  });
}

void GameManager::RestartLevel() {
  const engine::Ref<GameManager> self(this);
  AdsUtility::ShowInterstitialAds("Restart Level", [self] {
    if (GameManager* game = self.Get()) game->world().LoadScene(1);
  });
}

void GameManager::BackToMapScene() {
  if (SaveAndLoad* save = SaveAndLoad::instance()) save->Save();
  const engine::Ref<GameManager> self(this);
  AdsUtility::ShowInterstitialAds("BackToMenuScene", [self] {
    GameManager* game = self.Get();
    if (!game) return;
    if (engine::SceneObject* level = game->thisLevel.Get()) game->world().Destroy(level);
    game->world().LoadScene(0);
  });
}

void GameManager::PlayAdsX2Money() {
  const engine::Ref<GameManager> self(this);
  AdsUtility::ShowRewardedAds("Revive", [self] {
    GameManager* game = self.Get();
    // Paid once, however many rewarded ads were asked for before the first one's reward came.
    if (!game || game->doubled_) return;
    game->doubled_ = true;
    if (engine::Button* button = game->x2_Money.Get())
      button->interactable = false;
    else
      game->WarnOnce("x2_Money is not set: the doubled-reward button stays as it was");
    game->SetLabel(game->noThank_MissionComplete_Txt, "noThank_MissionComplete_Txt", "CONTINUE");
    game->CalculateReWard("X2Money");
    game->ShowMissionCompletePannel();
    game->AnimateMoney(game->missionComplete_Money_Reward, "missionComplete_Money_Reward");
    game->SaveDataMission(true);
    canPlay = false;
    if (PlayerController* player = PlayerController::instance()) player->MissionCompleteCamera();
  });
}

void GameManager::Revive() {
  if (missionOver_ || revived_) return;
  const engine::Ref<GameManager> self(this);
  AdsUtility::ShowRewardedAds("Revive", [self] {
    GameManager* game = self.Get();
    // The reward comes a moment after the ad: the offer may have been refused meanwhile.
    if (!game || game->missionOver_ || game->revived_) return;
    game->revived_ = true;
    canPlay = true;
    if (PlayerHealth* health = PlayerHealth::instance()) {
      health->currentHp = 100;
      // The bar shows the new hit points at once: at full health nothing else redraws it.
      health->UpdateHealthBar(health->maxHp, health->currentHp);
    }
    game->SetPanelActive(game->revive_Pannel, "revive_Pannel", false);
    game->SetPanelActive(game->inGameUIUX_Pannel, "inGameUIUX_Pannel", true);
    game->reviveOfferUp_ = false;
    // The level ended while the player lay fallen: back on their feet, they have won it.
    if (game->levelEndHeld_) game->CompleteMission();
  });
}

void GameManager::TapToConTinue_RevivePannel() {
  // Only the first refusal acts (the failure hides the revive panel at once).
  if (missionOver_) return;
  MissionFailed();
}

// ---------------------------------------------------------------- null-safe scene writes

void GameManager::SetLabel(const engine::Ref<engine::Text>& label, const char* labelName, std::string text) {
  if (engine::Text* t = label.Get()) {
    t->text = std::move(text);
    return;
  }
  WarnOnce(std::string(labelName) + " is not set: the label is not written");
}

void GameManager::SetPanelActive(const engine::Ref<engine::SceneObject>& panel, const char* panelName,
                                 bool active) {
  if (engine::SceneObject* p = panel.Get()) {
    p->SetActive(active);
    return;
  }
  WarnOnce(std::string(panelName) + " is not set");
}

void GameManager::WarnOnce(const std::string& what) {
  if (warned_.insert(what).second) engine::Log::Warning(Where() + ": " + what);
}

OUTPOST_REGISTER_COMPONENT(GameManager);
