#pragma once
// Tweens: a property moved from its current value to an end value over a duration, eased, with a
// start delay, loops and a completion callback. Stepped once per frame after the updates, in
// creation order; each in the time mode (game or real) that was the default when it was created.
//
//   Tween::Scale(panel, Vec3(1), 1.5f).SetDelay(0.5f).SetEase(Ease::InOutBounce);
//   Tween t = Tween::Value(label, 0, reward, 1.5f, [label](float v) { ... }).SetEase(Ease::Linear);
//   if (t.IsActive()) t.Kill();
//
// A tween's start value is read when it starts: at creation, or, with a delay, when the delay has
// run out. A tween whose target (or bound object) is destroyed ends silently: it writes nothing and
// calls nothing more. Tweens keep running on inactive targets.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/record_pool.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;
class RectTransform;
class Graphic;
class CanvasGroup;

enum class LoopType { Restart, Yoyo, Incremental };

// A handle to a tween. Cheap to copy; every call is harmless once the tween has ended.
class Tween {
 public:
  Tween() = default;

  // --- Scene-object transforms (the target is the scene object).
  static Tween Scale(SceneObject* target, Vec3 end, float duration);  // local scale
  static Tween Scale(SceneObject* target, float end, float duration);
  static Tween Move(SceneObject* target, Vec3 end, float duration);  // world position
  static Tween MoveLocal(SceneObject* target, Vec3 end, float duration);
  // One axis (0 x, 1 y, 2 z) of the world or local position; the other axes keep their current values.
  static Tween MoveAxis(SceneObject* target, int axis, float end, float duration, bool local = false);
  static Tween MoveX(SceneObject* target, float end, float duration) {
    return MoveAxis(target, 0, end, duration);
  }
  static Tween MoveY(SceneObject* target, float end, float duration) {
    return MoveAxis(target, 1, end, duration);
  }
  static Tween MoveZ(SceneObject* target, float end, float duration) {
    return MoveAxis(target, 2, end, duration);
  }
  static Tween Rotate(SceneObject* target, Vec3 endEulerDegrees, float duration);  // world rotation
  static Tween Rotate(SceneObject* target, Quat end, float duration);
  static Tween RotateLocal(SceneObject* target, Vec3 endEulerDegrees, float duration);
  static Tween RotateLocal(SceneObject* target, Quat end, float duration);
  // --- Widgets (the target is the component).
  static Tween AnchorPos(RectTransform* target, Vec2 end, float duration);
  static Tween Colour(Graphic* target, Color end, float duration);
  static Tween Fade(Graphic* target, float endAlpha, float duration);
  static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
  // --- Any float property through a getter and a setter (material values and the like); `target`
  // (may be null) is what the tween dies with and is killed by.
  static Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                     float duration);
  // --- A plain value from `from` to `to`, handed to `onStep` at every step. `owner` (the label or
  // component the callbacks write to) is its target: the tween dies silently with it, and so with
  // its scene, and Tweens::KillAll(owner) ends it. A missing owner is logged and makes no tween.
  static Tween Value(Object* owner, float from, float to, float duration, std::function<void(float)> onStep);

  Tween SetEase(Ease ease);
  // The curve's value at the fraction of the time (scaled to the curve's last key) is the progress,
  // at every step including the last: a curve that returns to 0 ends where it started.
  Tween SetEase(const AnimationCurve& curve);
  Tween SetDelay(float seconds);
  // count: the number of passes, -1 for no end (never completes). Incremental passes each add the
  // whole change again; yo-yo passes alternate forward and backward.
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  // Overrides the time mode taken from the default at creation.
  Tween SetIgnoreTimeScale(bool ignore);
  // The tween also ends silently when this object is destroyed.
  Tween BindTo(Object* object);
  Tween OnComplete(std::function<void()> callback);

  bool IsActive() const;
  // Ends the tween; with complete, first writes its end value and runs its completion callback.
  void Kill(bool complete = false);
  std::uint64_t Id() const { return id_; }

 private:
  friend class TweenSystem;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Process-facing controls of the current world's tweens.
class Tweens {
 public:
  static constexpr Ease kDefaultEase = Ease::OutQuad;
  // New tweens take this time mode; the ones already running keep theirs.
  static void SetDefaultIgnoreTimeScale(bool ignore);
  static bool DefaultIgnoreTimeScale();
  // Kills every tween whose target is `target`; returns how many. With includeComponents and a
  // scene object, the tweens of its components (colours, fades, anchored moves) go too.
  static int KillAll(const Object* target, bool complete = false, bool includeComponents = false);
  static bool IsTweening(const Object* target);
  static int ActiveCount();
};

class TweenSystem : public System {
 public:
  explicit TweenSystem(World& world) : world_(world) {
    // Room for a battle's flashes and fades up front: the first hits of a program grow no list.
    tweens_.reserve(256);
    spare_.reserve(256);
  }
  void AfterUpdates() override;
  void Shutdown() override { tweens_.clear(); }

  bool defaultIgnoreTimeScale = false;

  enum class Kind {
    Scale,
    Position,
    LocalPosition,
    Axis,
    LocalAxis,
    Rotation,
    LocalRotation,
    Anchor,
    Colour,
    GraphicAlpha,
    GroupAlpha,
    Float,
    Value
  };
  // Records come from the shared record storage, so the tweens of a new world or scene take the
  // memory of those an earlier one ended.
  struct Data : PooledRecord<Data> {
    std::uint64_t id = 0;
    Kind kind{};
    ObjectId target;
    ObjectId bound;
    int axis = 0;
    Vec4 start{0}, end{0};
    Quat qStart{1, 0, 0, 0}, qEnd{1, 0, 0, 0};
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onComplete;
    float duration = 0;
    float delayLeft = 0;
    double elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Tweens::kDefaultEase;
    bool useCurve = false;
    AnimationCurve curve;
    bool ignoreTimeScale = false;
    bool dead = false;
  };

  // A fresh record: one of the ended tweens' when there is one (their memory is kept for reuse).
  std::unique_ptr<Data> NewData();
  Tween Add(std::unique_ptr<Data> data);
  Data* Find(std::uint64_t id);
  void Kill(Data& d, bool complete);
  int KillAll(const Object* target, bool complete, bool includeComponents);
  bool IsTweening(const Object* target) const;
  int ActiveCount() const;
  // False once the target or the bound object is destroyed.
  bool Alive(const Data& d) const;

 private:
  void ReadStart(Data& d);
  void Step(Data& d, float dt);
  void Apply(Data& d, int pass, float fraction);  // fraction of one pass in [0, 1]
  void Complete(Data& d);
  void RunCallback(Data& d, const std::function<void()>& fn);

  World& world_;
  std::vector<std::unique_ptr<Data>> tweens_;  // creation order = id order
  std::vector<std::unique_ptr<Data>> spare_;   // ended ones, reset, for NewData
  std::uint64_t nextId_ = 1;
  int stepping_ = 0;
};

}  // namespace engine
