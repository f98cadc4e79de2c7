#pragma once
// Anything the player's weapons can hurt. Callers hold the concrete component; the interface only
// fixes the one operation every damageable thing shares.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(float damageAmount) = 0;
};
