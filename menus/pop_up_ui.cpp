#include "menus/pop_up_ui.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace {

// A slide still running on the panel would leave it short of (or beyond) its place, and the next
// slide would then take that place as the panel's own: finish it first.
void FinishRunningSlide(const engine::Object* target) {
  engine::Tweens::KillAll(target, true, true);
}

// Scale tweens on a pop-up: when one ends, whatever else still runs on it stops too.
void ScalePopUp(engine::SceneObject* obj, float end, engine::Ease ease) {
  engine::Tweens::KillAll(obj);  // a close still running would end the next open at scale 0
  engine::Ref<engine::SceneObject> target(obj);
  engine::Tween::Scale(obj, end, 0.3f).SetEase(ease).OnComplete([target] {
    if (engine::SceneObject* o = target.Get()) engine::Tweens::KillAll(o);
  });
}

}  // namespace

void PopUpUI::PopUpUIEffectLeftRight(engine::RectTransform* transform, engine::SceneObject* obj, float time,
                                     float direction) {
  engine::Tweens::SetDefaultIgnoreTimeScale(true);
  if (!transform || !obj) {
    engine::Log::Warning("PopUpUI.PopUpUIEffectLeftRight: no panel to slide.");
    return;
  }
  engine::SceneObject& panel = transform->gameObject();
  FinishRunningSlide(&panel);
  FinishRunningSlide(obj);
  const engine::Vec3 end = panel.transform().Position();
  if (direction < 0)
    panel.transform().SetPosition(engine::Vec3(-1000, end.y, 0));
  else if (direction > 0)
    obj->transform().SetPosition(engine::Vec3(1000, end.y, 0));
  engine::Tween::Move(obj, end, time).SetEase(engine::Ease::InQuart);
}

void PopUpUI::PopUpUIEffectUpDown(engine::RectTransform* rectTransform, engine::SceneObject*, float time,
                                  float) {
  engine::Tweens::SetDefaultIgnoreTimeScale(true);
  if (!rectTransform) {
    engine::Log::Warning("PopUpUI.PopUpUIEffectUpDown: no panel to slide.");
    return;
  }
  FinishRunningSlide(rectTransform);
  const engine::Vec2 end = rectTransform->AnchoredPosition();
  rectTransform->SetAnchoredPosition(engine::Vec2(end.x, end.y - 505));
  engine::Tween::AnchorPos(rectTransform, end, time).SetEase(engine::Ease::InQuart);
}

void PopUpUI::OpenPopUp(engine::SceneObject* obj) {
  if (!obj) return;
  obj->transform().SetLocalScale(engine::Vec3(0));
  ScalePopUp(obj, 1, engine::Ease::OutBack);
}

void PopUpUI::ClosePopUp(engine::SceneObject* obj) {
  if (!obj) return;
  ScalePopUp(obj, 0, engine::Ease::InBack);
}

OUTPOST_REGISTER_COMPONENT(PopUpUI);
