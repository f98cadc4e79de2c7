#include "battle/arsenal/time_scale_moment.h"

#include "battle/arsenal/bullet_check_collision.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

OUTPOST_REGISTER_COMPONENT(TimeScaleMoment);

void TimeScaleMoment::StopTimeBegin(BulletCheckCollision* projectile) {
  StartRoutine(StopTime(this));
  if (projectile) projectile->onEnemyHit.Remove(this, &TimeScaleMoment::StopTimeBegin);
}

engine::Routine TimeScaleMoment::StopTime(TimeScaleMoment* /*self*/) {
  engine::Time::SetTimeScale(kSlowScale);
  co_await engine::WaitRealSeconds(0.5f);
  // A pause that began inside the half second set the clock to 0: ending the slow motion must not
  // start the game again behind the pause panel.
  if (engine::Time::TimeScale() == kSlowScale) engine::Time::SetTimeScale(1);
}
