/*
 * Keeps the enabled cameras of a world in lists and moves each brain's object to the virtual
 * camera that wins the pick. Components join the lists of CameraSystem in OnEnable and leave them
 * in OnDisable; the lists hold bare pointers, so that pairing keeps them valid. After the late
 * updates the system ticks each brain, which picks a pose, blends towards it and writes it to its
 * own transform and Camera. The projection methods work from that transform, the field of view and
 * one screen size shared by all cameras.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  const auto* sys = World::Current().FindSystem<CameraSystem>();
  return sys ? sys->MainCamera() : nullptr;
}

Camera& Camera::RequireMain() {
  return Require(Main(), "the main camera");
}

void Camera::OnEnable() {
  world().GetSystem<CameraSystem>().Add(*this);
}
void Camera::OnDisable() {
  world().GetSystem<CameraSystem>().Remove(*this);
}

void Camera::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " is not positive; kept.");
    return;
  }
  screen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * math::kDegToRad);
  // Maps 0..1 to -1..1 and scales it to a plane one unit ahead. With a 60 degree field of view
  // tanHalf is about 0.577, so the viewport corner (1, 1) at 16:9 gives about (1.026, 0.577, 1).
  Vec3 local((2 * vp.x - 1) * tanHalf * Aspect(), (2 * vp.y - 1) * tanHalf, 1);
  const Transform& t = transform();
  Quat q = t.Rotation();
  Ray r;
  // As local.z is 1, scaling by nearClipPlane lands on the near plane. This must use the vector
  // before it is normalized.
  r.origin = t.Position() + q * (local * nearClipPlane);
  r.direction = math::Normalized(q * local);
  return r;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(Vec3(screen.x / screen_.x, screen.y / screen_.y, screen.z));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = transform();
  Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float tanHalf = std::tan(fieldOfView * 0.5f * math::kDegToRad);
  // A point in the camera's own plane has no projection; the viewport centre with depth 0 avoids
  // the division by zero.
  if (local.z == 0) return Vec3(0.5f, 0.5f, 0);
  float x = local.x / (local.z * tanHalf * Aspect());
  float y = local.y / (local.z * tanHalf);
  return Vec3((x + 1) * 0.5f, (y + 1) * 0.5f, local.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * screen_.x, v.y * screen_.y, v.z);
}

void VirtualCamera::OnEnable() {
  auto& sys = world().GetSystem<CameraSystem>();
  // The number grows with each enabling, so a camera switched off and on again wins ties in Pick.
  activation_ = sys.NextActivation();
  sys.Add(*this);
}
void VirtualCamera::OnDisable() {
  world().GetSystem<CameraSystem>().Remove(*this);
}

void CameraBrain::OnEnable() {
  world().GetSystem<CameraSystem>().Add(*this);
}
void CameraBrain::OnDisable() {
  world().GetSystem<CameraSystem>().Remove(*this);
}

void CameraSystem::Add(VirtualCamera& v) {
  cameras_.push_back(&v);
}
void CameraSystem::Remove(VirtualCamera& v) {
  std::erase(cameras_, &v);
}
void CameraSystem::Add(CameraBrain& b) {
  brains_.push_back(&b);
}
void CameraSystem::Remove(CameraBrain& b) {
  std::erase(brains_, &b);
}

void CameraSystem::Add(Camera& c) {
  real_.push_back(&c);
}
void CameraSystem::Remove(Camera& c) {
  std::erase(real_, &c);
}
Camera* CameraSystem::MainCamera() const {
  // The tag may change after enabling, so it is read here.
  for (Camera* c : real_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

VirtualCamera* CameraSystem::Pick() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : cameras_) {
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->ActivationOrder() > best->ActivationOrder()))
      best = v;
  }
  return best;
}

void CameraSystem::AfterLateUpdates() {
  float dt = world_.time().deltaTime;
  // A brain's tick runs no game code, so the list cannot change under it.
  for (CameraBrain* b : brains_) b->Tick(dt);
}

void CameraBrain::Tick(float dt) {
  VirtualCamera* live = world().GetSystem<CameraSystem>().Pick();
  Transform& t = transform();
  Camera* cam = gameObject().GetComponent<Camera>();
  // hasLive_ remembers that there was a live camera even after it was destroyed: a switch from it
  // still blends, a first pick cuts.
  if (live != live_.Get()) {
    // If the live camera was disabled with no successor, hasLive_ went false and the next pick
    // cuts.
    if (live && hasLive_ && defaultBlend > 0) {
      blending_ = true;
      blendTime_ = defaultBlend;
      elapsed_ = 0;
      // Starts from the present pose, so a switch during a blend continues without a jump.
      fromPos_ = t.Position();
      fromRot_ = t.Rotation();
      fromFov_ = cam ? cam->fieldOfView : live->fieldOfView;
    } else {
      blending_ = false;
    }
    live_ = live;
    hasLive_ = live != nullptr;
  }
  if (!live) return;
  Vec3 pos = live->transform().Position();
  Quat rot = live->transform().Rotation();
  float fov = live->fieldOfView;
  if (blending_) {
    elapsed_ += dt;
    float u = math::Clamp01(elapsed_ / blendTime_);
    // Smoothstep: half a second into a 2 second blend, u is 0.25 and e is 0.15625.
    float e = u * u * (3 - 2 * u);
    pos = math::Lerp(fromPos_, pos, e);
    rot = math::Slerp(fromRot_, rot, e);
    fov = math::Lerp(fromFov_, fov, e);
    if (u >= 1) blending_ = false;
  }
  t.SetPositionAndRotation(pos, rot);
  if (cam) cam->fieldOfView = fov;
}

OUTPOST_REGISTER_COMPONENT(Camera);
OUTPOST_REGISTER_COMPONENT(VirtualCamera);
OUTPOST_REGISTER_COMPONENT(CameraBrain);

}  // namespace engine
