#pragma once
// Slow motion for half a second of real time when a player rocket hits an enemy.
#include "core/singleton.h"
#include "engine/core/routine.h"

class BulletCheckCollision;

class TimeScaleMoment : public Singleton<TimeScaleMoment> {
 public:
  static constexpr float kSlowScale = 0.1f;

  // Handler of a rocket's enemy-hit event: starts one slow motion and leaves that rocket's event.
  void StopTimeBegin(BulletCheckCollision* projectile);

 private:
  static engine::Routine StopTime(TimeScaleMoment* self);
};
