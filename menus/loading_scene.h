#pragma once
// The map's play button: hides the menu, shows the loading overlay and loads the play scene in the
// background behind a smoothed progress bar.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class LoadingScene : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> loadingScene;
  engine::Ref<engine::SceneObject> UIPannel;
  engine::Ref<engine::Slider> loadingBarFill;
  engine::Ref<engine::Button> loadScene_Button;
  engine::Ref<engine::Text> m_Text;

  // Ignored while a load is already under way.
  void LoadScene();
  bool Loading() const { return loading_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("loadingScene", &LoadingScene::loadingScene).Field("UIPannel", &LoadingScene::UIPannel);
    b.Field("loadingBarFill", &LoadingScene::loadingBarFill)
        .Field("loadScene_Button", &LoadingScene::loadScene_Button);
    b.Field("m_Text", &LoadingScene::m_Text);
    b.Operation("LoadScene", &LoadingScene::LoadScene);
  }

 private:
  static engine::Routine LoadSceneAsync(LoadingScene* self);
  // One frame of the bar: towards the load's progress, 3 × the frame time of the remaining gap.
  void StepBar(float progress);

  float progressValue = 0;
  float currentFillAmount = 0;
  float targetFillAmount = 0;
  float smoothFillAmount = 0;
  bool loading_ = false;
};
