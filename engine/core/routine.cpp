/*
 * Runs coroutine routines for the world and, at the end, named delayed calls. A started routine
 * becomes a record under a rising id and runs at once up to its first wait. Awaiters write that
 * wait into the coroutine's promise, and each pass compares it with the clocks and the frame count
 * to pick the routines to resume. FinishRoutine takes records out, and holds back while the
 * record's own code is still on the stack. Killed records left over from a pass are dropped at its
 * end.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/record_pool.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Destroys the frame held so far before taking the other. Without the self test, a self-move would
// destroy the frame and then keep a handle to it.
Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

void* Routine::promise_type::operator new(std::size_t size) {
  return SizedStorage::Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  SizedStorage::Give(frame, size);
}

// Frees a coroutine that was never handed over, such as one StartRoutine turned down. AddRoutine
// empties the handle through Release, so a started frame is not destroyed here.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Runs inside the failing step. Once it returns, the coroutine stands at its final suspend and
// counts as done, so a child that threw still lets its waiting parent go on.
void Routine::promise_type::unhandled_exception() {
  World& w = World::Current();
  const Component* owner = nullptr;
  if (auto it = w.routines_.find(id); it != w.routines_.end())
    owner = static_cast<const Component*>(Object::Find(it->second->owner));
  try {
    // Rethrows the exception in flight, only to sort it by type.
    throw;
  } catch (const std::exception& e) {
    w.ReportError(owner, "a timed routine", e.what());
  } catch (...) {
    w.ReportError(owner, "a timed routine", "unknown exception");
  }
  wait = WaitKind::None;  // the routine ends at its final suspend
}

bool RoutineHandle::Running() const {
  return id_ != 0 && World::HasCurrent() && World::Current().RoutineRunning(id_);
}

namespace detail {

bool WaitAwaiter::await_ready() const noexcept {
  // Suspending each time lets await_suspend record the wait, even for a wait of zero seconds.
  return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  World& w = World::Current();
  auto& p = h.promise();
  p.wait = kind_;
  switch (kind_) {
    case WaitKind::GameSeconds:
      // A wait of 0.5 asked for at game time 10.0 ends on the first pass with time at or past
      // 10.5. The frame is kept too, so that a zero wait cannot end in the frame that asked for
      // it.
      p.until = w.time().time + seconds_;
      p.frame = w.time().frameCount;
      break;
    case WaitKind::RealSeconds:
      p.until = w.clock().Now() + seconds_;
      p.frame = w.time().frameCount;
      break;
    case WaitKind::NextFrame:
      p.frame = w.time().frameCount;
      break;
    case WaitKind::EndOfFrame:
      p.frame = w.time().frameCount;
      // The end-of-frame pass looks only at this list, so setting the wait kind alone would not
      // wake the routine.
      w.endOfFrameWaits_.push_back(p.id);
      break;
    case WaitKind::Until:
      p.predicate = std::move(predicate_);
      break;
    default:
      break;
  }
}

bool ChildAwaiter::await_ready() {
  // The child's first segment runs inside the wait; a child that ends without suspending lets
  // the parent go on directly.
  return false;
}

bool ChildAwaiter::await_suspend(Routine::Handle h) {
  World& w = World::Current();
  bool finished = false;
  w.StartChild(h, std::move(child_), childId_, finished);
  if (finished) return false;  // the parent goes on at once, no suspension
  auto& p = h.promise();
  // WaitSatisfied never reports this wait as over. FinishRoutine ends it, by setting the kind back
  // to None when the child completes.
  p.wait = WaitKind::Child;
  p.child = childId_;
  return true;
}

}  // namespace detail

detail::WaitAwaiter WaitGameSeconds(float seconds) {
  return detail::WaitAwaiter(WaitKind::GameSeconds, seconds);
}
detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return detail::WaitAwaiter(WaitKind::RealSeconds, seconds);
}
detail::WaitAwaiter NextFrame() {
  return detail::WaitAwaiter(WaitKind::NextFrame, 0);
}
detail::WaitAwaiter EndOfFrame() {
  return detail::WaitAwaiter(WaitKind::EndOfFrame, 0);
}
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return detail::WaitAwaiter(std::move(predicate));
}
detail::ChildAwaiter RunChild(Routine child) {
  return detail::ChildAwaiter(std::move(child));
}

// ---------------------------------------------------------------- scheduling in the world

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  // An empty routine gives the none handle. On this and the next early return, an unstarted frame
  // is freed by the parameter's destructor.
  if (!routine.Valid()) return {};
  if (!owner.gameObject().ActiveInHierarchy() || owner.destroyed_) {
    Log::Warning("Routine not started: " + owner.Where() + " is inactive.");
    return {};
  }
  RoutineRecord& r = AddRoutine(std::move(routine), owner.Id(), 0);
  // Copied because FinishRoutine may erase the record behind `r`. The handle returned may thus
  // name a routine that has already ended, for which Running() is false.
  const std::uint64_t id = r.id;
  // First segment runs now.
  if (!ResumeRoutine(r)) FinishRoutine(id);
  return RoutineHandle(id);
}

void World::StartChild(Routine::Handle parent, Routine child, std::uint64_t& childId, bool& finished) {
  // Set first, so that an empty child lets the parent go straight on.
  finished = true;
  if (!child.Valid()) return;
  const std::uint64_t parentId = parent.promise().id;
  RoutineRecord* parentRec = FindRoutine(parentId);
  // The child takes the parent's owner, so StopRoutinesOf on that component reaches both.
  RoutineRecord& r = AddRoutine(std::move(child), parentRec ? parentRec->owner : ObjectId{}, parentId);
  childId = r.id;
  finished = !ResumeRoutine(r);
  if (finished) FinishRoutine(childId);
}

World::RoutineRecord& World::AddRoutine(Routine routine, ObjectId owner, std::uint64_t parent) {
  const std::uint64_t id = nextRoutineId_++;
  // Ids only grow, so the new record belongs at the end. Held by pointer, it keeps its address
  // while other routines come and go.
  RoutineRecord& r = *routines_.emplace_hint(routines_.end(), id, std::make_unique<RoutineRecord>())->second;
  r.id = id;
  r.handle = routine.Release();
  r.handle.promise().id = r.id;
  r.owner = owner;
  r.parent = parent;
  // Paired with the decrement in FinishRoutine. StopRoutinesOf trusts a count of zero and skips
  // its search, so the two must stay in step.
  if (auto* c = static_cast<Component*>(Object::Find(owner))) ++c->routineCount_;
  return r;
}

World::RoutineRecord* World::FindRoutine(std::uint64_t id) {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second.get();
}

bool World::RoutineRunning(std::uint64_t id) const {
  auto it = routines_.find(id);
  // A killed record may linger until its step returns, but already counts as stopped.
  return it != routines_.end() && !it->second->killed;
}

std::size_t World::RunningRoutineCount() const {
  std::size_t n = 0;
  for (auto& [_, r] : routines_) n += r->killed ? 0 : 1;
  return n;
}

// Runs one step. False tells the caller to pass the id to FinishRoutine: the routine ended, was
// killed, or its owner is gone or inactive.
bool World::ResumeRoutine(RoutineRecord& r) {
  if (r.killed) return false;
  auto* owner = static_cast<Component*>(Object::Find(r.owner));
  if (!owner || owner->destroyed_ || !owner->owner_->activeInHierarchy_) return false;
  r.running = true;
  Routine::Handle h = r.handle;
  // Cleared before the step, so that whatever wait is found afterwards was set by this step.
  h.promise().wait = WaitKind::None;
  h.resume();
  // Records are held by pointer, and a stop from inside the step only marks a running record
  // killed (FinishRoutine), so `r` is still the same live record here.
  r.running = false;
  return !r.killed && !h.done();
}

// Ends a routine in one of two ways. An idle one loses its frame and record now; one in the middle
// of a step is only marked, since destroying a frame that is executing is undefined behaviour.
// Unknown ids are ignored, so a second call for the same id does no harm.
void World::FinishRoutine(std::uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineRecord& r = *it->second;
  if (r.running) {
    r.killed = true;  // destroyed once its current step returns
    killedRoutines_.push_back(id);
    return;
  }
  const std::uint64_t parent = r.parent;
  // Read before the frame is destroyed, as done() needs it. A stopped routine does not count as
  // completed and leaves a waiting parent as it is.
  bool completed = r.handle && r.handle.done() && !r.killed;
  if (r.handle) r.handle.destroy();
  if (auto* c = static_cast<Component*>(Object::Find(r.owner))) --c->routineCount_;
  routines_.erase(it);
  if (parent && completed) {
    // The parent waiting on this child may go on in this same pass.
    if (RoutineRecord* p = FindRoutine(parent); p && p->handle.promise().wait == WaitKind::Child) {
      // None makes the parent due in the next round of RunRoutines. If the child ended in the
      // end-of-frame pass, the parent goes on in the next ordinary pass instead.
      p->handle.promise().wait = WaitKind::None;
      p->handle.promise().child = 0;
      parentFreed_ = true;
    }
  }
}

void World::StopRoutine(RoutineHandle handle) {
  if (handle.IsNone()) return;
  // Stopping a parent stops the child it waits on, and so on down.
  for (std::uint64_t id = handle.Id(); id != 0;) {
    RoutineRecord* r = FindRoutine(id);
    if (!r) break;
    // Read now, because FinishRoutine may destroy the promise that holds it.
    const std::uint64_t child = r->handle.promise().wait == WaitKind::Child ? r->handle.promise().child : 0;
    r->killed = true;
    FinishRoutine(id);
    id = child;
  }
}

void World::StopRoutinesOf(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  // Finishing one erases only its own record, so the walk can go on past it.
  for (auto it = routines_.begin(); it != routines_.end();) {
    RoutineRecord& r = *it->second;
    const std::uint64_t id = it->first;
    // Moved on before the record under it can be erased.
    ++it;
    if (r.owner != owner.Id()) continue;
    r.killed = true;
    FinishRoutine(id);
  }
}

// Tells whether a wait is over for the given kind of pass. Timed waits need a later frame as well
// as the time: a zero wait asked for in frame 7 is due in frame 8, not in a further round of frame
// 7.
bool World::WaitSatisfied(const Routine::promise_type& p, bool endOfFrame) const {
  switch (p.wait) {
    case WaitKind::None:
      return !endOfFrame;
    case WaitKind::GameSeconds:
      return !endOfFrame && time_.frameCount > p.frame && time_.time >= p.until;
    case WaitKind::RealSeconds:
      return !endOfFrame && time_.frameCount > p.frame && clock_->Now() >= p.until;
    case WaitKind::NextFrame:
      return !endOfFrame && time_.frameCount > p.frame;
    case WaitKind::EndOfFrame:
      return endOfFrame;
    case WaitKind::Until:
      // An empty predicate never holds. The call may throw, which RunRoutines catches.
      return !endOfFrame && p.predicate && p.predicate();
    case WaitKind::Child:
      return false;
  }
  return false;
}

void World::RunRoutines(bool endOfFrame) {
  if (endOfFrame) {
    RunEndOfFrameRoutines();
    return;
  }
  // Routines started during this pass wait for the next one. A finished child may free its parent
  // within the same pass, so keep going until nothing more is due.
  std::vector<std::uint64_t>& due = routineScratch_;
  // Each round can free one level of parents: a grandchild ending in round 0 lets its parent run
  // in round 1 and the grandparent in round 2. The cap ends a pass in which children keep
  // finishing; parents still due then run in the next pass.
  for (int round = 0; round < 64; ++round) {
    due.clear();
    for (auto& [rid, r] : routines_) {
      if (r->killed || r->running) continue;
      auto& p = r->handle.promise();
      bool ok = false;
      try {
        ok = WaitSatisfied(p, false);
      } catch (const std::exception& e) {
        ReportError(static_cast<const Component*>(Object::Find(r->owner)), "a routine's wait condition",
                    e.what());
        // Only marked here, since finishing it would erase the record this loop stands on.
        r->killed = true;
        killedRoutines_.push_back(rid);
      }
      if (ok) due.push_back(rid);
    }
    if (due.empty()) break;
    // Only freed parents (wait None) need another round; everything else waits for next frame.
    parentFreed_ = false;
    for (std::uint64_t id : due) {
      RoutineRecord* r = FindRoutine(id);
      // A routine resumed earlier in this round may have stopped this one.
      if (!r || r->killed) continue;
      if (!ResumeRoutine(*r)) FinishRoutine(id);
    }
    if (!parentFreed_) break;
  }
  due.clear();
  DropKilledRoutines();
}

void World::RunEndOfFrameRoutines() {
  // Only those that asked for the end of the frame, in creation order; a routine that waits for it
  // again from here waits for the next frame's end.
  if (!endOfFrameWaits_.empty()) {
    std::vector<std::uint64_t>& due = routineScratch_;
    due.clear();
    due.swap(endOfFrameWaits_);  // waits asked for from here on go into the other buffer
    // The list is in the order of asking; sorting by id gives the order of creation.
    std::sort(due.begin(), due.end());
    for (std::uint64_t id : due) {
      RoutineRecord* r = FindRoutine(id);
      if (!r || r->killed || r->running || r->handle.promise().wait != WaitKind::EndOfFrame) continue;
      if (!ResumeRoutine(*r)) FinishRoutine(id);
    }
    due.clear();
  }
  DropKilledRoutines();
}

void World::DropKilledRoutines() {
  // Records of routines killed while they ran, or whose wait condition threw.
  if (killedRoutines_.empty()) return;
  std::vector<std::uint64_t>& ids = killedScratch_;
  // Swapped out first, so that ids added while these are finished go into the other buffer. A
  // record still running is passed over: whoever resumed it finishes it when the step returns.
  ids.swap(killedRoutines_);
  for (std::uint64_t id : ids)
    if (RoutineRecord* r = FindRoutine(id); r && r->killed && !r->running) FinishRoutine(id);
  ids.clear();
}

// ---------------------------------------------------------------- named delayed calls

void World::ScheduleInvoke(Component& owner, std::string operation, float delay) {
  // An unknown name is reported here, at the call that gave it, rather than when the delay is
  // over.
  if (!owner.Type().FindOperation(operation)) {
    Log::Error("Delayed call '" + operation + "' is not an operation of " + owner.TypeName() + ".");
    return;
  }
  // A negative delay counts as zero. The sequence number keeps calls due at the same time in the
  // order they were scheduled.
  invokes_.push_back({owner.Id(), std::move(operation), time_.time + std::max(0.0f, delay), nextSequence_++});
}

void World::CancelInvokes(const Component& owner, std::string_view operation) {
  std::erase_if(invokes_, [&](const InvokeRecord& r) {
    // An empty name matches all of the owner's calls.
    return r.owner == owner.Id() && (operation.empty() || r.operation == operation);
  });
}

bool World::HasInvoke(const Component& owner, std::string_view operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeRecord& r) {
    return r.owner == owner.Id() && (operation.empty() || r.operation == operation);
  });
}

// Splits the list in one sweep, moving calls not yet due down over the gaps. At time 10, due times
// 5, 12, 8 leave 12 in slot 0, and 5 and 8 are run in that order.
void World::RunInvokes() {
  if (invokes_.empty()) return;
  std::vector<InvokeRecord>& due = invokeScratch_;
  due.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].due > time_.time) {
      if (kept != i) invokes_[kept] = std::move(invokes_[i]);
      ++kept;
    } else {
      due.push_back(std::move(invokes_[i]));
    }
  }
  // Shortened before anything is called, so an operation may schedule or cancel calls without
  // disturbing the loop below. What it schedules waits for the next run, even with no delay.
  invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(kept), invokes_.end());
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const InvokeRecord& a, const InvokeRecord& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (const InvokeRecord& r : due) {
    auto* c = static_cast<Component*>(Object::Find(r.owner));
    // The call has already left the list, so one whose owner is inactive now is dropped, not
    // postponed.
    if (!c || c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
    if (const OperationInfo* op = c->Type().FindOperation(r.operation, false, false))
      Guard(c, r.operation.c_str(), [&] { op->call(*c, 0); });
  }
  due.clear();
}

}  // namespace engine
