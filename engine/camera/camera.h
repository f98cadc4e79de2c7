#pragma once
// Cameras: the real camera (projection, screen and viewport rays), virtual cameras (candidate poses
// with a priority) and the brain on the main camera that follows the live virtual camera.
//
// The brain runs after the late updates. The live virtual camera is the active, enabled one with
// the highest priority, the most recently activated on ties. A switch blends position, rotation and
// field of view from where the camera is over `defaultBlend` game seconds (eased in and out); the
// first pick is a cut. A disabled brain leaves the camera to code.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The main camera: of the enabled cameras on active objects tagged "MainCamera", the one enabled
  // first; none if there is none. Cheap enough to call every frame: the enabled cameras are kept
  // in a short list, no scene walk and no allocation.
  static Camera* Main();
  // Main() for code that relies on there being one: raises the engine's NullReferenceError when
  // there is none (logged by the engine; the frame goes on).
  static Camera& RequireMain();

  void OnEnable() override;
  void OnDisable() override;
  // The screen the cameras project to, in pixels (1920 x 1080 until set).
  static void SetScreenSize(int width, int height);
  static Vec2 ScreenSize() { return screen_; }
  float Aspect() const { return screen_.y > 0 ? screen_.x / screen_.y : 1.0f; }

  // Viewport points are (0..1, 0..1) from the bottom left; screen points in pixels. Rays start on
  // the near plane.
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  // x, y in pixels, z the depth in front of the camera in world units.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;

  template <class B>
  static void Describe(B& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
  }

 private:
  static inline Vec2 screen_{1920, 1080};
};

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60;

  void OnEnable() override;
  void OnDisable() override;
  std::uint64_t ActivationOrder() const { return activation_; }

  template <class B>
  static void Describe(B& b) {
    b.Field("priority", &VirtualCamera::priority).Field("fieldOfView", &VirtualCamera::fieldOfView);
  }

 private:
  std::uint64_t activation_ = 0;
};

class CameraBrain final : public Component {
 public:
  float defaultBlend = 2;  // seconds

  void OnEnable() override;
  void OnDisable() override;

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // Runs once per frame after the late updates.
  void Tick(float dt);

  template <class B>
  static void Describe(B& b) {
    b.Field("defaultBlend", &CameraBrain::defaultBlend);
  }

 private:
  Ref<VirtualCamera> live_;
  bool hasLive_ = false;
  bool blending_ = false;
  float blendTime_ = 0, elapsed_ = 0;
  Vec3 fromPos_{0};
  Quat fromRot_{1, 0, 0, 0};
  float fromFov_ = 60;
};

// Keeps the virtual cameras' activation order and runs the brains.
class CameraSystem final : public System {
 public:
  explicit CameraSystem(World& world) : world_(world) {}
  void AfterLateUpdates() override;
  VirtualCamera* Pick() const;
  void Add(VirtualCamera& v);
  void Remove(VirtualCamera& v);
  void Add(CameraBrain& b);
  void Remove(CameraBrain& b);
  void Add(Camera& c);
  void Remove(Camera& c);
  Camera* MainCamera() const;
  std::uint64_t NextActivation() { return ++activations_; }

 private:
  World& world_;
  std::uint64_t activations_ = 0;
  std::vector<VirtualCamera*> cameras_;  // active and enabled
  std::vector<CameraBrain*> brains_;
  std::vector<Camera*> real_;  // enabled real cameras, in enabling order
};

}  // namespace engine
