/*
 * Forwards each touch query straight to the engine's input and pointer code, adding no checks.
 */
#include "core/touch_utility.h"

#include "engine/ui/pointer.h"

int TouchUtility::TouchCount() {
  return engine::Input::TouchCount();
}
engine::Touch TouchUtility::GetTouch(int index) {
  return engine::Input::GetTouch(index);
}
bool TouchUtility::TouchedUI(int fingerId) {
  return engine::UI::IsPointerOverUI(fingerId);
}
