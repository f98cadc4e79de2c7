#pragma once
// A gatling barrel: spins a fixed step per frame while the gun is held, and coasts to rest over a
// second when it is let go.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class GunRotation : public engine::Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  void StartRotation();
  void StopRotation();

  bool IsRotating() const { return isRotating; }

 private:
  // Each spin-down keeps its own length and progress, so a new spin neither cuts a running one
  // short nor shares its clock: overlapping spin-downs simply add up.
  static engine::Routine SpinDown(GunRotation* self, float duration);
  void Turn(float degrees);

  float rotateSpeed = 10;  // degrees per frame
  bool isRotating = false;
  float stopTime = 0;
  float delta = 0;
};
