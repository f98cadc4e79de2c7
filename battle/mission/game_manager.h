#pragma once
// The play scene's mission controller: stops the clock and brings in the level the save record
// names, runs the hold-to-play panel, keeps the kill counter and the progress bar, and ends the
// mission: reward, level progress and the end panels. Owns the process-wide `canPlay` switch that
// gates the player's input.
#include <set>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class LevelController;
class PlayerHealth;
class ProtectedTank;

class GameManager : public Singleton<GameManager> {
 public:
  // After the battle statistics (the level's set-up writes speeds over their start values) and
  // after the scene's default-order objects (the player the level places).
  static constexpr int kExecutionOrder = 100;

  engine::Ref<engine::SceneObject> backGroundMusic_1, backGroundMusic_2;
  std::vector<engine::Ref<engine::Text>> killTotal_EndMission_Txt;
  std::vector<engine::Ref<engine::Text>> headShotTotal_EndMission_Txt;
  int totalHeadShot = 0;
  int totalEnemyInLevel = 0;  // the level's kill target, written by the level
  engine::Ref<engine::Slider> levelProgress_Slider;
  // Gameplay input allowed. One value for the whole process: each level sets it when enabled.
  static inline bool canPlay = false;
  std::vector<engine::Ref<engine::SceneObject>> levelTemplate;  // one level template per index
  engine::Ref<engine::Text> levelDisplay_Txt;
  engine::Ref<engine::SceneObject> HoldToPlay_Pannel, HoldToPlay_Tutorial_Text, HoldToPlay_Hand;
  engine::Ref<engine::SceneObject> missionComplete_Pannel, missionFailed_Pannel, revive_Pannel;
  engine::Ref<engine::SceneObject> inGameUIUX_Pannel;
  engine::Ref<engine::Text> missionComplete_Money_Reward, missionFailed_Money_Reward;
  int currentLevelIndex = 0;  // copied from the save record at load
  int killCounter = 0;
  engine::Ref<engine::Text> killCounter_Txt;
  engine::Ref<engine::SceneObject> MissionObjectPannel;
  engine::Ref<engine::Text> missionObject_Txt;
  engine::Ref<engine::SceneObject> fireRate_Pannel, killCounter_Pannel;
  engine::Ref<engine::SceneObject> pause_Pannel;          // shown while the game is paused
  engine::Ref<engine::Button> x2_Money;                   // the doubled reward on the complete panel
  engine::Ref<engine::Text> noThank_MissionComplete_Txt;  // the complete panel's leave button label

  // Registered by look-up only (own wake handler).
  void OnWake() override;

  void UpdateKillCounter();
  void UpdateProgressBar();
  void PlayButton_HoldToPlay();
  void StartHoldToPlay_Tutorial();
  // Handlers of the level's end, the player's first fall, and the protected tank's destruction.
  void EndMission(LevelController* levelController);
  void MissionFailed_Revive(PlayerHealth* playerHealth);
  void MissionFailed();
  void MissionFailed(ProtectedTank* protectedTank);

  // The play scene's buttons: pause and continue, restart, back to the map, the doubled reward,
  // and the revive panel's two choices. The ad-gated ones act in the ads facade's callback.
  void PauseGame();
  void Continue();
  void RestartLevel();
  void BackToMapScene();
  void PlayAdsX2Money();
  void Revive();
  void TapToConTinue_RevivePannel();

  // One outcome per play scene: set by the mission end and by both failures, after which none of
  // them pays or shows anything again.
  bool IsMissionOver() const { return missionOver_; }
  // A level that ended while the revive offer was up waits for the answer: a revive completes
  // the mission, a refusal fails it.
  bool IsLevelEndHeld() const { return levelEndHeld_; }
  engine::SceneObject* ThisLevel() const { return thisLevel.Get(); }
  float RewardMoney() const { return rewardMoney; }

  template <class B>
  static void Describe(B& b) {
    b.Field("backGroundMusic_1", &GameManager::backGroundMusic_1);
    b.Field("backGroundMusic_2", &GameManager::backGroundMusic_2);
    b.Field("killTotal_EndMission_Txt", &GameManager::killTotal_EndMission_Txt);
    b.Field("headShotTotal_EndMission_Txt", &GameManager::headShotTotal_EndMission_Txt);
    b.Field("levelProgress_Slider", &GameManager::levelProgress_Slider);
    b.Field("levelTemplate", &GameManager::levelTemplate)
        .Field("levelDisplay_Txt", &GameManager::levelDisplay_Txt);
    b.Field("HoldToPlay_Pannel", &GameManager::HoldToPlay_Pannel);
    b.Field("HoldToPlay_Tutorial_Text", &GameManager::HoldToPlay_Tutorial_Text);
    b.Field("HoldToPlay_Hand", &GameManager::HoldToPlay_Hand);
    b.Field("missionComplete_Pannel", &GameManager::missionComplete_Pannel);
    b.Field("missionFailed_Pannel", &GameManager::missionFailed_Pannel);
    b.Field("revive_Pannel", &GameManager::revive_Pannel);
    b.Field("inGameUIUX_Pannel", &GameManager::inGameUIUX_Pannel);
    b.Field("missionComplete_Money_Reward", &GameManager::missionComplete_Money_Reward);
    b.Field("missionFailed_Money_Reward", &GameManager::missionFailed_Money_Reward);
    // No code finds the counter label on its own, so the scene sets it like the other labels.
    b.Field("killCounter_Txt", &GameManager::killCounter_Txt);
    b.Field("MissionObjectPannel", &GameManager::MissionObjectPannel);
    b.Field("missionObject_Txt", &GameManager::missionObject_Txt);
    b.Field("fireRate_Pannel", &GameManager::fireRate_Pannel);
    b.Field("killCounter_Pannel", &GameManager::killCounter_Pannel);
    b.Field("pause_Pannel", &GameManager::pause_Pannel).Field("x2_Money", &GameManager::x2_Money);
    b.Field("noThank_MissionComplete_Txt", &GameManager::noThank_MissionComplete_Txt);
    b.Operation("PlayButton_HoldToPlay", &GameManager::PlayButton_HoldToPlay);
    b.Operation("PauseGame", &GameManager::PauseGame).Operation("Continue", &GameManager::Continue);
    b.Operation("RestartLevel", &GameManager::RestartLevel);
    b.Operation("BackToMapScene", &GameManager::BackToMapScene);
    b.Operation("PlayAdsX2Money", &GameManager::PlayAdsX2Money).Operation("Revive", &GameManager::Revive);
    b.Operation("TapToConTinue_RevivePannel", &GameManager::TapToConTinue_RevivePannel);
  }

 private:
  void LoadLevel();
  void SetUpAllPannel();
  static engine::Routine ActiveAllPannel(GameManager* self);
  void CalculateReWard(const std::string& endMissionType);
  void SaveDataMission(bool x2);
  void SaveDataMissionFailed();
  void AnimateMoney(const engine::Ref<engine::Text>& label, const char* labelName);
  void ShowMissionCompletePannel();
  void ShowMissionFailed_RevivePannel();
  void ShowMissionFailedPannel();
  void ShowEndPannel(bool complete);
  void CompleteMission();
  static engine::Routine WaitToDisplayPannel(GameManager* self, float time);

  void SetLabel(const engine::Ref<engine::Text>& label, const char* labelName, std::string text);
  void SetPanelActive(const engine::Ref<engine::SceneObject>& panel, const char* panelName, bool active);
  void WarnOnce(const std::string& what);

  engine::Ref<engine::SceneObject> thisLevel;
  float rewardMoney = 0;
  int randomBackGroundMusic = 0;
  bool missionOver_ = false;
  bool revived_ = false;        // the one revive was granted
  bool reviveOfferUp_ = false;  // fallen, and the revive offer not answered yet
  bool levelEndHeld_ = false;   // the level ended while the offer was up
  bool doubled_ = false;        // the doubled reward was paid
  std::set<std::string> warned_;
};
