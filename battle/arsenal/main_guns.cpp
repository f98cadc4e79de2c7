/*
 * Carries out the shots of the six main guns on top of WeaponBase, which supplies aiming, bullets,
 * sounds and casings. A shot starts the muzzle particles, picks fire points, sends the bullets and
 * sets an animation trigger. Moving parts work in one of two ways: GunRotation barrels spin
 * between RotateGun and StopRotateGun, while TurningParts get a new target angle on each shot and
 * ease toward it in OnUpdate. The small helpers at the top skip unset references, so a gun may
 * lack a particle system, animator or barrel.
 */
#include "battle/arsenal/main_guns.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

OUTPOST_REGISTER_COMPONENT(WeaponBase);
OUTPOST_REGISTER_COMPONENT(BurstGun);
OUTPOST_REGISTER_COMPONENT(GaltingGun);
OUTPOST_REGISTER_COMPONENT(DoubleGaltingGun);
OUTPOST_REGISTER_COMPONENT(GoldenGatlingGun);
OUTPOST_REGISTER_COMPONENT(MiniCannon);
OUTPOST_REGISTER_COMPONENT(ShotGun);

namespace {

void Play(const engine::Ref<engine::ParticleSystem>& p) {
  if (p) p->Play();
}
void Stop(const engine::Ref<engine::ParticleSystem>& p) {
  if (p) p->Stop();
}
void Trigger(const engine::Ref<engine::Animator>& anim, const char* name) {
  if (anim) anim->SetTrigger(name);
}
// A negative index means there is no point to fire from and gives null. Any other index must be
// below points.size(), as it is not checked here.
engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& points, int index) {
  return index < 0 ? nullptr : points[static_cast<std::size_t>(index)].Get();
}
void StartSpin(const std::vector<engine::Ref<GunRotation>>& barrels) {
  for (const auto& r : barrels)
    if (r) r->StartRotation();
}
void StopSpin(const std::vector<engine::Ref<GunRotation>>& barrels) {
  for (const auto& r : barrels)
    if (r) r->StopRotation();
}

}  // namespace

// --- Turning parts

void TurningParts::Step(float stepDegrees, bool negative) {
  // The angle accumulates, so the target is absolute and not relative to where the part is now:
  // three steps of 120 aim at 120, 240 and 360 degrees even if the part lags behind.
  rotateAngle += stepDegrees;
  targetRotation = engine::math::Euler(0, 0, negative ? -rotateAngle : rotateAngle);
  canRotate = true;
}

void TurningParts::Apply(const std::vector<engine::SceneObject*>& parts, float rotateSpeed) const {
  // Until the first shot the parts keep the rotation they were placed with; easing toward the
  // initial identity target would turn them.
  if (!canRotate) return;
  for (engine::SceneObject* part : parts) {
    if (!part) continue;
    engine::Transform& t = part->transform();
    // Covers a share of the remaining turn each frame, so the motion slows as it nears the target:
    // speed 10 at 1/60 s covers about a sixth.
    t.SetLocalRotation(
        engine::math::Slerp(t.LocalRotation(), targetRotation, rotateSpeed * engine::Time::DeltaTime()));
  }
}

// --- BurstGun

void BurstGun::OnUpdate() {
  turning.Apply({rotatePart.Get()}, rotateSpeed);
}

void BurstGun::StopRotateGun() {
  // Only the particles stop here; a burst already under way still sends its remaining bullets.
  Stop(fire_Particle);
}

void BurstGun::Shoot() {
  Play(fire_Particle);
  StartRoutine(Burst(this));
  turning.Step(120, false);
  Trigger(anim, "isShooting");
}

// Each bullet of a burst aims when it leaves, 0.06 s after the one before.
engine::Routine BurstGun::Burst(BurstGun* self) {
  // One bullet per fire point, so the list's length sets the size of the burst: with three points
  // they leave about 0, 0.06 and 0.12 s after the start. The index lives in the routine, so
  // overlapping bursts do not disturb each other.
  for (std::size_t i = 0; i < self->firePoints.size(); ++i) {
    engine::SceneObject* point = self->firePoints[i].Get();
    self->FireSound(self->burstGun_Fire_SFX, point);
    self->FireBullet(point, 14.0f, 0.6f);
    co_await engine::WaitGameSeconds(0.06f);
  }
}

void BurstGun::AmmoCastingEffect() {
  EjectCasing(ammoCastingPoint1.Get());
}

// --- GaltingGun

void GaltingGun::RotateGun() {
  StartSpin(gunRotation);
}

void GaltingGun::StopRotateGun() {
  Stop(fire_Particle);
  StopSpin(gunRotation);
}

void GaltingGun::Shoot() {
  Play(fire_Particle);
  // The index is passed to NextUpward as a member so that the position in the list carries over
  // from shot to shot.
  FireBullet(At(firePoint_GatlingGun, NextUpward(firePointIndex, firePoint_GatlingGun.size())), std::nullopt,
             1.0f);
  FireSound(gatlingGunFire_SFX, firePoint1.Get());
  Trigger(anim, "isShooting");
}

void GaltingGun::AmmoCastingEffect() {
  EjectCasing(ammoCastingPoint1.Get());
}

// --- DoubleGaltingGun

void DoubleGaltingGun::OnStart() {
  // This override does not call a base OnStart, so it has to take the instances itself.
  TakeInstances();
  firePointIndex_Gun1 = 0;
  // The second gun starts at the last point and walks down while the first starts at 0 and walks
  // up. An empty list gives -1.
  firePointIndex_Gun2 = static_cast<int>(firePointsGun2.size()) - 1;
}

void DoubleGaltingGun::RotateGun() {
  StartSpin(gunRotation);
}

void DoubleGaltingGun::StopRotateGun() {
  Stop(fire_Particle_1);
  Stop(fire_Particle_2);
  StopSpin(gunRotation);
}

void DoubleGaltingGun::Shoot() {
  Play(fire_Particle_1);
  FireBullet(At(firePointsGun1, NextUpward(firePointIndex_Gun1, firePointsGun1.size())), std::nullopt, 1.0f);
  Play(fire_Particle_2);
  FireBullet(At(firePointsGun2, NextDownward(firePointIndex_Gun2, firePointsGun2.size())), 14.0f, 0.7f);
  // One sound serves both bullets of the shot.
  FireSound(doubleGatlingFire_SFX, firePoint1.Get());
  Trigger(anim, "isShooting");
}

void DoubleGaltingGun::AmmoCastingEffect() {
  EjectCasing(ammoCastingPoint1.Get());
  EjectCasing(ammoCastingPoint2.Get());
}

// --- GoldenGatlingGun

void GoldenGatlingGun::OnStart() {
  TakeInstances();
  firePointIndex_Gun1 = 0;
  firePointIndex_Gun2 = static_cast<int>(firePointsGun2.size()) - 1;
  // Guns 2 and 3 both start at the end of their own lists, and each keeps its own index, so the
  // lists may differ in length.
  firePointIndex_Gun3 = static_cast<int>(firePointsGun3.size()) - 1;
}

void GoldenGatlingGun::OnUpdate() {
  turning.Apply({rotatePart1.Get(), rotatePart2.Get(), rotatePart3.Get()}, rotateSpeed);
}

void GoldenGatlingGun::StopRotateGun() {
  Stop(fire_Particle_1);
  Stop(fire_Particle_2);
  Stop(fire_Particle_3);
}

void GoldenGatlingGun::Shoot() {
  Play(fire_Particle_1);
  FireBullet(At(firePointsGun1, NextUpward(firePointIndex_Gun1, firePointsGun1.size())), 14.0f, 0.7f);
  Play(fire_Particle_2);
  FireBullet(At(firePointsGun2, NextDownward(firePointIndex_Gun2, firePointsGun2.size())), 14.0f, 1.0f);
  Play(fire_Particle_3);
  FireBullet(At(firePointsGun3, NextDownward(firePointIndex_Gun3, firePointsGun3.size())), 14.0f, 1.0f);
  FireSound(goldenGatlingFire_SFX, firePoint1.Get());
  // Negative, so the three parts turn the opposite way to those of BurstGun: targets of -120, -240
  // and so on.
  turning.Step(120, true);
  Trigger(anim, "isShooting");
}

void GoldenGatlingGun::AmmoCastingEffect() {
  EjectCasing(ammoCastingPoint1.Get());
  EjectCasing(ammoCastingPoint2.Get());
}

// --- MiniCannon

void MiniCannon::StopRotateGun() {
  Stop(fire_Particle_1);
  Stop(fire_Particle_2);
}

void MiniCannon::Shoot() {
  // The side is saved before the flag flips, so that point, particles and trigger all belong to
  // the same barrel. Shots alternate: firePoint1 with isShooting1, then firePoint2 with
  // isShooting2.
  const bool second = firePointPos;
  firePointPos = !firePointPos;
  engine::SceneObject* point = second ? firePoint2.Get() : firePoint1.Get();
  Play(second ? fire_Particle_2 : fire_Particle_1);
  Stop(second ? fire_Particle_1 : fire_Particle_2);
  Trigger(anim, second ? "isShooting2" : "isShooting1");
  FireBullet(point, 16.0f, 1.0f);
  // A random pitch between 1 and 1.02 keeps repeated shots from sounding identical.
  FireSound(miniCannonFire_SFX, point, world().random().Range(1.0f, 1.02f));
}

// --- ShotGun

void ShotGun::OnUpdate() {
  turning.Apply({rotate_Part1.Get(), rotate_Part2.Get()}, rotateSpeed);
}

void ShotGun::StopRotateGun() {
  Stop(fire_Particle_1);
  Stop(fire_Particle_2);
  Stop(fire_Particle_3);
  Stop(fire_Particle_4);
}

void ShotGun::Shoot() {
  Play(fire_Particle_1);
  // 45 degrees a shot, so eight shots bring the parts round once.
  turning.Step(45, false);
  // The four pellets share one aim point, so they spread only by their muzzles.
  const engine::Vec3 aim = Aim();
  FireBullet(firePoint1_ShotGun.Get(), aim, 20.0f, 0.6f);
  FireBullet(firePoint2_ShotGun.Get(), aim, 20.0f, 0.6f);
  Play(fire_Particle_2);
  FireBullet(firePoint3_ShotGun.Get(), aim, 20.0f, 0.6f);
  Play(fire_Particle_3);
  FireBullet(firePoint4_ShotGun.Get(), aim, 20.0f, 0.6f);
  Play(fire_Particle_4);
  FireSound(shotGunFire_SFX, firePoint1_ShotGun.Get());
  Trigger(anim, "isShooting");
}

void ShotGun::AmmoCastingEffect() {
  EjectCasing(ammoCastingPoint1.Get());
}
