#pragma once
// The objects that hold the item holders, kept for the whole run so the save component's holder
// lists stay valid in every scene. A copy in a scene loaded later removes itself with its holders.
#include "engine/core/component.h"

class GunContainerDDOL : public engine::Component {
 public:
  void OnWake() override;
  static void ResetRunState() { isCreated = false; }  // a fresh run in the same process

 private:
  static inline bool isCreated = false;
};

class SpecialWeaponDDOL : public engine::Component {
 public:
  void OnWake() override;
  static void ResetRunState() { isCreated = false; }

 private:
  static inline bool isCreated = false;
};

class TroopDDOL : public engine::Component {
 public:
  void OnWake() override;
  static void ResetRunState() { isCreated = false; }

 private:
  static inline bool isCreated = false;
};
