/*
 * Counts hits on a target and, on the fourth, raises an event that speeds up the player's fire,
 * then removes the target. The statistics object is subscribed on enable, so it is in place before
 * the hits arrive.
 */
#include "battle/enemies/bonus.h"

#include "battle/arsenal/general_stats.h"
#include "battle/enemies/enemy_support.h"
#include "core/pooled_spawn.h"
#include "engine/core/world.h"

void Bonus::OnEnable() {
  audioSourcePooling = AudioSourcePooling::instance();
  generalStats = GeneralStats::instance();
  anim = gameObject().GetComponent<engine::Animator>();
  if (GeneralStats* stats = generalStats.Get()) onBonusDestroy.Add(stats, &GeneralStats::IncreaseFireRate);
}

void Bonus::Hit() {
  ++counter;
  // Every hit charges the special weapon, not just the last, but only while it is not yet ready.
  if (GeneralStats* stats = generalStats.Get(); stats && !stats->isSpecialWeaponReady)
    stats->specialWeaponCounter += 1;
  enemy_support::SetTrigger(anim.Get(), "isHitting");
  if (counter < 4) return;

  const engine::Vec3 at = transform().Position();
  PlayPooledSound(bonusDestroy_SFX, at);
  SpawnPooledEffect(EnumforPooling::BonusDestroy, at);
  // Must come before the Remove below, or the statistics would miss the event.
  onBonusDestroy.Raise(this);
  counter = 0;
  if (GeneralStats* stats = generalStats.Get()) onBonusDestroy.Remove(stats, &GeneralStats::IncreaseFireRate);
  // Gone at the end of the frame: later hits in this frame still land (and count from 0 again).
  world().Destroy(&gameObject());
}

OUTPOST_REGISTER_COMPONENT(Bonus);
