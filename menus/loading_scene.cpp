/*
 * Loads scene 1 in the background behind a progress overlay. LoadScene swaps the menu for the
 * overlay and starts a routine that moves the bar once a frame, and holds back the scene's
 * activation until its progress reaches 0.9.
 */
#include "menus/loading_scene.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

void LoadingScene::LoadScene() {
  if (loading_) return;  // a second load of the play scene would race the first
  loading_ = true;
  if (engine::Button* button = loadScene_Button.Get()) button->SetEnabled(false);
  if (engine::SceneObject* menu = UIPannel.Get()) menu->SetActive(false);
  if (engine::SceneObject* overlay = loadingScene.Get()) overlay->SetActive(true);
  StartRoutine(LoadSceneAsync(this));
}

void LoadingScene::StepBar(float progress) {
  // Activation is allowed at 0.9, so that counts as a full bar: 0.45 gives 0.5.
  progressValue = std::clamp(progress / 0.9f, 0.0f, 1.0f);
  engine::Slider* bar = loadingBarFill.Get();
  currentFillAmount = bar ? bar->Value() : smoothFillAmount;
  targetFillAmount = progressValue;
  // The share of the remaining gap closed this frame: 0.02 s gives 0.06. The cap at 1 keeps a
  // frame longer than a third of a second from overshooting.
  const float step = std::clamp(world().time().deltaTime * 3.0f, 0.0f, 1.0f);
  smoothFillAmount = currentFillAmount + (targetFillAmount - currentFillAmount) * step;
  if (bar) bar->SetValue(smoothFillAmount);
  if (engine::Text* label = m_Text.Get())
    label->text = engine::format::Fixed(smoothFillAmount * 100.0f, 0) + "%";
}

engine::Routine LoadingScene::LoadSceneAsync(LoadingScene* self) {
  co_await engine::NextFrame();
  std::shared_ptr<engine::AsyncLoad> operation = self->world().LoadSceneAsync(1);
  operation->allowSceneActivation = false;
  while (!operation->isDone) {
    self->StepBar(operation->progress);
    if (operation->progress >= 0.9f) operation->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
}

OUTPOST_REGISTER_COMPONENT(LoadingScene);
