#pragma once
// The menus' slides and pop-ups. The two slides also switch new tweens to real time, for the rest
// of the run and in both scenes, so the menus and everything after them animate while the game
// clock stands still.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

class PopUpUI : public engine::Component {
 public:
  // Slides `obj` in sideways to where `transform` stands now: from the left (direction < 0, moving
  // `transform` out first), from the right (direction > 0, moving `obj` out first), or from where it is.
  static void PopUpUIEffectLeftRight(engine::RectTransform* transform, engine::SceneObject* obj, float time,
                                     float direction);
  // Slides `rectTransform` up into its current anchored position from 505 below; `obj` and
  // `direction` play no part.
  static void PopUpUIEffectUpDown(engine::RectTransform* rectTransform, engine::SceneObject* obj, float time,
                                  float direction);
  // Grows a pop-up from nothing, and shrinks it away (the caller deactivates it).
  static void OpenPopUp(engine::SceneObject* obj);
  static void ClosePopUp(engine::SceneObject* obj);
};
