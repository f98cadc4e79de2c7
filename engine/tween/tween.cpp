/*
 * Creates, steps and ends tweens. A factory fills in a record and hands it to the system, which
 * numbers it, reads the start value and appends it to the list; the caller keeps just the number,
 * and the handle's calls look the record up by it. Once per frame the system takes the live
 * records through their delay and elapsed time to a pass and a fraction, eases that and writes the
 * result to the target. An ended tween is marked dead and leaves the list only after the frame's
 * stepping, so callbacks may start or kill tweens meanwhile.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Null without a current world, so handles and queries used then do nothing instead of failing.
TweenSystem* CurrentSystem() {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().FindSystem<TweenSystem>();
}

TweenSystem& TheSystem() {
  return World::Current().GetSystem<TweenSystem>();
}

using Kind = TweenSystem::Kind;

// The tween's settings are filled in before it is added: adding reads its start value, which for
// the one-axis kinds depends on the axis.
std::unique_ptr<TweenSystem::Data> NewData(Kind kind, Object* target, float duration, const char* what) {
  // Without a record the factories return an empty handle, id 0, which Lookup turns into no-ops.
  if (!target) {
    Log::Error(std::string("a ") + what + " tween was asked for on a missing object");
    return nullptr;
  }
  auto d = TheSystem().NewData();
  d->kind = kind;
  d->target = target->Id();
  d->duration = duration;
  return d;
}

Tween MakeVec(Kind kind, Object* target, Vec4 end, float duration, const char* what, int axis = 0) {
  auto d = NewData(kind, target, duration, what);
  if (!d) return Tween();
  d->end = end;
  d->axis = axis;
  return TheSystem().Add(std::move(d));
}

Tween MakeQuat(Kind kind, SceneObject* target, Quat end, float duration) {
  auto d = NewData(kind, target, duration, "rotation");
  if (!d) return Tween();
  d->qEnd = end;
  return TheSystem().Add(std::move(d));
}

// The zero w is padding: Apply drops it again with Vec3(v).
Vec4 V4(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}

}  // namespace

// ---------------------------------------------------------------- factories

Tween Tween::Scale(SceneObject* target, Vec3 end, float duration) {
  return MakeVec(Kind::Scale, target, V4(end), duration, "scale");
}
Tween Tween::Scale(SceneObject* target, float end, float duration) {
  return Scale(target, Vec3(end), duration);
}
Tween Tween::Move(SceneObject* target, Vec3 end, float duration) {
  return MakeVec(Kind::Position, target, V4(end), duration, "move");
}
Tween Tween::MoveLocal(SceneObject* target, Vec3 end, float duration) {
  return MakeVec(Kind::LocalPosition, target, V4(end), duration, "local move");
}
Tween Tween::MoveAxis(SceneObject* target, int axis, float end, float duration, bool local) {
  // The axis later indexes a vector, so it is forced into range: 5 drives z.
  return MakeVec(local ? Kind::LocalAxis : Kind::Axis, target, Vec4(end), duration, "move",
                 std::clamp(axis, 0, 2));
}
// The angles become one orientation at once, so the turn takes the short way round: from 0, an end
// of 360 degrees is the same orientation and turns nothing.
Tween Tween::Rotate(SceneObject* target, Vec3 endEulerDegrees, float duration) {
  return MakeQuat(Kind::Rotation, target, math::Euler(endEulerDegrees), duration);
}
Tween Tween::Rotate(SceneObject* target, Quat end, float duration) {
  return MakeQuat(Kind::Rotation, target, end, duration);
}
Tween Tween::RotateLocal(SceneObject* target, Vec3 endEulerDegrees, float duration) {
  return MakeQuat(Kind::LocalRotation, target, math::Euler(endEulerDegrees), duration);
}
Tween Tween::RotateLocal(SceneObject* target, Quat end, float duration) {
  return MakeQuat(Kind::LocalRotation, target, end, duration);
}
Tween Tween::AnchorPos(RectTransform* target, Vec2 end, float duration) {
  return MakeVec(Kind::Anchor, target, Vec4(end.x, end.y, 0, 0), duration, "anchored move");
}
Tween Tween::Colour(Graphic* target, Color end, float duration) {
  return MakeVec(Kind::Colour, target, Vec4(end.r, end.g, end.b, end.a), duration, "colour");
}
Tween Tween::Fade(Graphic* target, float endAlpha, float duration) {
  return MakeVec(Kind::GraphicAlpha, target, Vec4(endAlpha), duration, "fade");
}
Tween Tween::Fade(CanvasGroup* target, float endAlpha, float duration) {
  return MakeVec(Kind::GroupAlpha, target, Vec4(endAlpha), duration, "fade");
}

Tween Tween::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                   float duration) {
  // The getter is needed at once, since Add reads the start value through it. A null target is
  // allowed here, so the shared NewData helper, which refuses one, is bypassed.
  if (!get || !set) {
    Log::Error("a float tween was asked for without a getter or a setter");
    return Tween();
  }
  auto d = TheSystem().NewData();
  d->kind = Kind::Float;
  if (target) d->target = target->Id();
  d->get = std::move(get);
  d->set = std::move(set);
  d->end = Vec4(end);
  d->duration = duration;
  return TheSystem().Add(std::move(d));
}

Tween Tween::Value(Object* owner, float from, float to, float duration, std::function<void(float)> onStep) {
  auto d = NewData(Kind::Value, owner, duration, "value");
  if (!d) return Tween();
  // ReadStart leaves this kind alone, so `from` holds even after a delay.
  d->start = Vec4(from);
  d->end = Vec4(to);
  d->set = std::move(onStep);
  return TheSystem().Add(std::move(d));
}

// ---------------------------------------------------------------- handle

namespace {
// The system never gives an id twice, so an old handle cannot reach a later tween that reuses its
// record.
TweenSystem::Data* Lookup(std::uint64_t id) {
  TweenSystem* sys = id ? CurrentSystem() : nullptr;
  return sys ? sys->Find(id) : nullptr;
}
}  // namespace

Tween Tween::SetEase(Ease ease) {
  if (auto* d = Lookup(id_)) {
    d->ease = ease;
    // The last SetEase wins; a curve set earlier stays in the record unread.
    d->useCurve = false;
  }
  return *this;
}
Tween Tween::SetEase(const AnimationCurve& curve) {
  if (auto* d = Lookup(id_)) {
    d->curve = curve;
    d->useCurve = true;
  }
  return *this;
}
Tween Tween::SetDelay(float seconds) {
  // Any delay above 0 makes Step read the start value again when it runs out. Set on a tween
  // already under way, it pauses it: the elapsed time is kept.
  if (auto* d = Lookup(id_)) d->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween Tween::SetLoops(int count, LoopType type) {
  if (auto* d = Lookup(id_)) {
    // Any negative count means endless, and 0 becomes 1, because Complete takes count - 1 as the
    // last pass.
    d->loops = count < 0 ? -1 : std::max(1, count);
    d->loopType = type;
  }
  return *this;
}
Tween Tween::SetIgnoreTimeScale(bool ignore) {
  if (auto* d = Lookup(id_)) d->ignoreTimeScale = ignore;
  return *this;
}
Tween Tween::BindTo(Object* object) {
  if (auto* d = Lookup(id_)) d->bound = object ? object->Id() : ObjectId{};
  return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) {
  if (auto* d = Lookup(id_)) d->onComplete = std::move(callback);
  return *this;
}
bool Tween::IsActive() const {
  // Alive is asked as well because a target destroyed since the last step leaves its record
  // unmarked until the next one.
  auto* d = Lookup(id_);  // never a dead one
  return d && CurrentSystem()->Alive(*d);
}
void Tween::Kill(bool complete) {
  if (auto* d = Lookup(id_)) CurrentSystem()->Kill(*d, complete);
}

// ---------------------------------------------------------------- facade

void Tweens::SetDefaultIgnoreTimeScale(bool ignore) {
  TheSystem().defaultIgnoreTimeScale = ignore;
}
bool Tweens::DefaultIgnoreTimeScale() {
  auto* sys = CurrentSystem();
  return sys && sys->defaultIgnoreTimeScale;
}
int Tweens::KillAll(const Object* target, bool complete, bool includeComponents) {
  auto* sys = CurrentSystem();
  return sys && target ? sys->KillAll(target, complete, includeComponents) : 0;
}
bool Tweens::IsTweening(const Object* target) {
  auto* sys = CurrentSystem();
  return sys && target && sys->IsTweening(target);
}
int Tweens::ActiveCount() {
  auto* sys = CurrentSystem();
  return sys ? sys->ActiveCount() : 0;
}

// ---------------------------------------------------------------- system

Tween TweenSystem::Add(std::unique_ptr<Data> data) {
  // Rising ids appended at the back keep the list in id order, which the binary search in Find
  // relies on.
  data->id = nextId_++;
  data->ignoreTimeScale = defaultIgnoreTimeScale;
  // Read before the record joins the list: a getter that throws leaves nothing behind.
  ReadStart(*data);
  Tween handle(data->id);
  tweens_.push_back(std::move(data));
  return handle;
}

TweenSystem::Data* TweenSystem::Find(std::uint64_t id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<Data>& d, std::uint64_t v) { return d->id < v; });
  // A dead record stays listed until the sweep in AfterUpdates but is already hidden here, so a
  // completion callback using its own tween's handle changes nothing.
  if (it == tweens_.end() || (*it)->id != id || (*it)->dead) return nullptr;
  return it->get();
}

// An unset id counts as living: a float tween may have no target, and a tween has no bound object
// until BindTo.
bool TweenSystem::Alive(const Data& d) const {
  return (d.target.IsNone() || Object::Find(d.target)) && (d.bound.IsNone() || Object::Find(d.bound));
}

void TweenSystem::ReadStart(Data& d) {
  if (!Alive(d)) return;
  Object* o = Object::Find(d.target);
  // The casts are unchecked; they rely on each factory pairing its kind with the matching target
  // type. Single-number kinds fill all four components and Apply uses x.
  switch (d.kind) {
    case Kind::Scale:
      d.start = V4(static_cast<SceneObject*>(o)->transform().LocalScale());
      break;
    case Kind::Position:
      d.start = V4(static_cast<SceneObject*>(o)->transform().Position());
      break;
    case Kind::LocalPosition:
      d.start = V4(static_cast<SceneObject*>(o)->transform().LocalPosition());
      break;
    case Kind::Axis:
      d.start = Vec4(static_cast<SceneObject*>(o)->transform().Position()[d.axis]);
      break;
    case Kind::LocalAxis:
      d.start = Vec4(static_cast<SceneObject*>(o)->transform().LocalPosition()[d.axis]);
      break;
    case Kind::Rotation:
      d.qStart = static_cast<SceneObject*>(o)->transform().Rotation();
      break;
    case Kind::LocalRotation:
      d.qStart = static_cast<SceneObject*>(o)->transform().LocalRotation();
      break;
    case Kind::Anchor: {
      Vec2 a = static_cast<RectTransform*>(o)->AnchoredPosition();
      d.start = Vec4(a.x, a.y, 0, 0);
      break;
    }
    case Kind::Colour: {
      Color c = static_cast<Graphic*>(o)->color;
      d.start = Vec4(c.r, c.g, c.b, c.a);
      break;
    }
    case Kind::GraphicAlpha:
      d.start = Vec4(static_cast<Graphic*>(o)->color.a);
      break;
    case Kind::GroupAlpha:
      d.start = Vec4(static_cast<CanvasGroup*>(o)->alpha);
      break;
    case Kind::Float:
      d.start = Vec4(d.get());
      break;
    case Kind::Value:
      break;  // given by the caller
  }
}

// Writes the value for a zero-based pass. Callers check Alive first, since the target is used
// without a null test. Yo-yo mirrors the fraction before easing, so a backward pass retraces the
// forward one: pass 1 at 0.25 is eased as 0.75.
void TweenSystem::Apply(Data& d, int pass, float fraction) {
  if (d.loopType == LoopType::Yoyo && pass % 2 == 1) fraction = 1 - fraction;
  float p;
  if (d.useCurve) {
    // Stretches the fraction over the curve's own time: with the last key at 2, a fraction of 0.25
    // reads the curve at 0.5. An empty curve, or one ending at or before 0, uses the fraction
    // unscaled.
    float last = d.curve.Empty() ? 1.0f : d.curve.Keys().back().time;
    if (last <= 0) last = 1;
    p = d.curve.Evaluate(fraction * last);
  } else {
    p = EaseValue(d.ease, fraction);
  }
  const int increments = d.loopType == LoopType::Incremental ? pass : 0;
  Object* o = Object::Find(d.target);
  // Only the transform kinds target a scene object.
  auto* so = d.kind <= Kind::LocalRotation ? static_cast<SceneObject*>(o) : nullptr;

  if (d.kind == Kind::Rotation || d.kind == Kind::LocalRotation) {
    Quat from = d.qStart, to = d.qEnd;
    if (increments > 0) {
      // The turn from start to end, applied once more for each pass already done: for 0 to 90
      // degrees about one axis, pass 2 runs from 180 to 270.
      const Quat delta = d.qEnd * glm::inverse(d.qStart);
      for (int i = 0; i < increments; ++i) {
        from = delta * from;
        to = delta * to;
      }
    }
    Quat q = glm::normalize(glm::slerp(from, to, p));
    if (d.kind == Kind::Rotation)
      so->transform().SetRotation(q);
    else
      so->transform().SetLocalRotation(q);
    return;
  }

  const Vec4 change = d.end - d.start;
  // Example: 10 to 30, incremental, pass 2, progress 0.5 gives 10 + 20 * 2 + 20 * 0.5 = 60. Other
  // loop types have no increments and give 20.
  const Vec4 v = d.start + change * static_cast<float>(increments) + change * p;
  switch (d.kind) {
    case Kind::Scale:
      so->transform().SetLocalScale(Vec3(v));
      break;
    case Kind::Position:
      so->transform().SetPosition(Vec3(v));
      break;
    case Kind::LocalPosition:
      so->transform().SetLocalPosition(Vec3(v));
      break;
    case Kind::Axis: {
      // The position is read afresh at each step, so tweens on different axes of one object can
      // run together.
      Vec3 pos = so->transform().Position();
      pos[d.axis] = v.x;
      so->transform().SetPosition(pos);
      break;
    }
    case Kind::LocalAxis: {
      Vec3 pos = so->transform().LocalPosition();
      pos[d.axis] = v.x;
      so->transform().SetLocalPosition(pos);
      break;
    }
    case Kind::Anchor:
      static_cast<RectTransform*>(o)->SetAnchoredPosition({v.x, v.y});
      break;
    case Kind::Colour:
      static_cast<Graphic*>(o)->color = {v.x, v.y, v.z, v.w};
      break;
    case Kind::GraphicAlpha:
      static_cast<Graphic*>(o)->color.a = v.x;
      break;
    case Kind::GroupAlpha:
      static_cast<CanvasGroup*>(o)->alpha = v.x;
      break;
    case Kind::Float:
    case Kind::Value:
      if (d.set) d.set(v.x);
      break;
    case Kind::Rotation:
    case Kind::LocalRotation:
      break;
  }
}

// Catches the callback's exceptions here, so they are reported as a completion error and do not
// reach the stepping loop. The component is null when the target is a scene object or unset.
void TweenSystem::RunCallback(Data& d, const std::function<void()>& fn) {
  if (!fn) return;
  auto* component = dynamic_cast<Component*>(Object::Find(d.target));
  try {
    fn();
  } catch (const std::exception& e) {
    world_.ReportError(component, "a tween's completion", e.what());
  }
}

void TweenSystem::Complete(Data& d) {
  // Three loops end on pass 2. A yo-yo of two ends on pass 1, whose mirrored fraction puts it back
  // at the start value. An endless tween, completed only through Kill, finishes the pass it is in:
  // 2.5 s at 1 s a pass is pass 2.
  int lastPass;
  if (d.loops >= 0) {
    lastPass = d.loops - 1;
  } else {
    lastPass = d.duration > 0 ? static_cast<int>(std::floor(d.elapsed / d.duration)) : 0;
  }
  Apply(d, lastPass, 1);
  // Marked before the callback runs, so killing this tween from inside it cannot complete it
  // twice.
  d.dead = true;
  // Moved out first: the callback may start tweens, which can move the list.
  std::function<void()> callback = std::move(d.onComplete);
  RunCallback(d, callback);
}

void TweenSystem::Step(Data& d, float dt) {
  if (!Alive(d)) {
    d.dead = true;
    return;
  }
  if (d.delayLeft > 0) {
    d.delayLeft -= dt;
    if (d.delayLeft > 0) return;
    // The time left over after the delay counts towards the tween: 0.1 s left and a 0.25 s frame
    // give a first step of 0.15 s.
    dt = -d.delayLeft;
    d.delayLeft = 0;
    ReadStart(d);
  }
  d.elapsed += dt;
  // Handled apart to avoid dividing by zero. A finite tween completes at its first step, not at
  // creation; an endless one writes its end value every frame.
  if (d.duration <= 0) {
    if (d.loops >= 0)
      Complete(d);
    else
      Apply(d, 0, 1);
    return;
  }
  const double passes = d.elapsed / d.duration;
  // A long frame may skip whole passes; Complete still lands on the exact end value.
  if (d.loops >= 0 && passes >= d.loops) {
    Complete(d);
    return;
  }
  const double whole = std::floor(passes);
  // Endless passes only need their parity (and count, for incremental) to stay exact.
  const int pass = static_cast<int>(std::min(whole, 1.0e9));
  Apply(d, pass, static_cast<float>(passes - whole));
}

void TweenSystem::Kill(Data& d, bool complete) {
  if (d.dead) return;
  // With the target or bound object gone, nothing is written and no callback runs, even when
  // completion was asked for.
  if (complete && Alive(d)) {
    auto* component = dynamic_cast<Component*>(Object::Find(d.target));
    try {
      Complete(d);
    } catch (const std::exception& e) {
      world_.ReportError(component, "a tween", e.what());
    }
  }
  d.dead = true;
}

int TweenSystem::KillAll(const Object* target, bool complete, bool includeComponents) {
  const auto* object = dynamic_cast<const SceneObject*>(target);
  int killed = 0;
  // The count is fixed first, so tweens started by completion callbacks survive this call.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Data* d = tweens_[i].get();
    if (d->dead) continue;
    bool match = d->target == target->Id() || d->bound == target->Id();
    if (!match && includeComponents && object) {
      auto* c = dynamic_cast<Component*>(Object::Find(d->target));
      // Matches components on this very object, not on its children.
      match = c && &c->gameObject() == object;
    }
    if (!match) continue;
    Kill(*d, complete);
    ++killed;
  }
  return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
  for (const auto& d : tweens_)
    if (!d->dead && (d->target == target->Id() || d->bound == target->Id()) && Alive(*d)) return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (const auto& d : tweens_)
    if (!d->dead && Alive(*d)) ++n;
  return n;
}

void TweenSystem::AfterUpdates() {
  const float gameDt = world_.time().deltaTime;
  const float realDt = world_.time().unscaledDeltaTime;
  // Records are removed only when this is back at 0, so no sweep shifts the indexes of a pass
  // still running.
  ++stepping_;
  // Tweens started during this pass wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Points at the record, not its slot: a callback that starts a tween may reallocate the list,
    // but the record stays put.
    Data* d = tweens_[i].get();
    if (d->dead) continue;
    try {
      Step(*d, d->ignoreTimeScale ? realDt : gameDt);
    } catch (const std::exception& e) {
      // A tween whose step throws would throw every frame: it ends here.
      d->dead = true;
      world_.ReportError(dynamic_cast<Component*>(Object::Find(d->target)), "a tween", e.what());
    }
  }
  --stepping_;
  if (stepping_ == 0) {
    // Ended records go to the spares, in order, and the live ones close up behind them.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      if (tweens_[i]->dead) {
        // Everything starts afresh (callbacks and what they hold go now) but the curve's key
        // storage, which a later SetEase refills: the old keys are never read, the curve being used
        // only once it is set.
        Data& d = *tweens_[i];
        AnimationCurve curve = std::move(d.curve);
        d = Data();
        d.curve = std::move(curve);
        spare_.push_back(std::move(tweens_[i]));
      } else {
        // Survivors keep their order, so the list stays sorted by id. Before the first gap a slot
        // is moved onto itself, which leaves a unique_ptr unchanged.
        tweens_[kept++] = std::move(tweens_[i]);
      }
    }
    tweens_.resize(kept);
  }
}

std::unique_ptr<TweenSystem::Data> TweenSystem::NewData() {
  // Spares were reset when swept, so both paths give default settings.
  if (spare_.empty()) return std::make_unique<Data>();
  std::unique_ptr<Data> d = std::move(spare_.back());
  spare_.pop_back();
  return d;
}

}  // namespace engine
