#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace detail {

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}
void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btCollisionObject* o = m_nonStaticRigidBodies[i];
    if (o->getBroadphaseHandle() && o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
  }
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return impl_->PairAllowed(a, b);
}
void Dispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  // Called for every overlapping pair each step, most of them frozen: kept to the test alone.
  const Physics::Impl& im = *static_cast<Dispatcher&>(d).impl_;
  if (pair.m_algorithm && im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
      im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
    return;
  static_cast<Dispatcher&>(d).Collide(pair, info);
}
void Dispatcher::Collide(btBroadphasePair& pair, const btDispatcherInfo& info) {
  btCollisionDispatcher::defaultNearCallback(pair, *this, info);
  if (!pair.m_algorithm) return;
  scratch_.resize(0);
  pair.m_algorithm->getAllContactManifolds(scratch_);
  for (int i = 0; i < scratch_.size(); ++i) Touch(scratch_[i]);
}
void Dispatcher::Touch(btPersistentManifold* m) {
  ManifoldState& state = states_[static_cast<std::size_t>(m->m_index1a)];
  if (state.touched == step_) return;
  state.touched = step_;
  touched_.push_back(m);
}
btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
  btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
  states_.emplace_back();
  // Made outside a step (a query's), it is usually gone before the next collection; if not, that
  // collection reads it.
  Touch(m);
  return m;
}
void Dispatcher::releaseManifold(btPersistentManifold* m) {
  // The library moves its last manifold into the freed place: so does the parallel array.
  const std::size_t index = static_cast<std::size_t>(m->m_index1a);
  if (states_[index].touched == step_) touched_.erase(std::find(touched_.begin(), touched_.end(), m));
  if (states_[index].collected || states_[index].touched == step_) {
    // Its pairs are looked at again; past a busy step's worth, every pair is.
    if (lost_.size() < lost_.capacity())
      lost_.push_back(m);
    else
      lostCollected_ = true;
  }
  states_[index] = states_.back();
  states_.pop_back();
  releasing_ = true;
  btCollisionDispatcher::releaseManifold(m);
  releasing_ = false;
}
void Dispatcher::clearManifold(btPersistentManifold* m) {
  if (!releasing_) Touch(m);
  btCollisionDispatcher::clearManifold(m);
}
void Dispatcher::Collected(bool all) {
  if (all) {
    for (ManifoldState& state : states_) state.collected = true;
  } else {
    for (btPersistentManifold* m : touched_) states_[static_cast<std::size_t>(m->m_index1a)].collected = true;
  }
  touched_.clear();
  lost_.clear();
  lostCollected_ = false;
}
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return impl_->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace detail

using namespace detail;

bool Physics::Impl::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  PhysicsCollider* c0 = ColliderObject(o0);
  PhysicsCollider* c1 = ColliderObject(o1);
  PhysicsBody* b0 = c0 ? c0->body : BodyObject(o0);
  PhysicsBody* b1 = c1 ? c1->body : BodyObject(o1);
  if ((c0 && !c0->component) || (c1 && !c1->component)) return false;
  if ((!c0 && (!b0 || b0->children.empty())) || (!c1 && (!b1 || b1->children.empty()))) return false;
  if (b0 && b0 == b1) return false;
  bool dynamic0 = !c0 && !b0->kinematicApplied;
  bool dynamic1 = !c1 && !b1->kinematicApplied;
  if (!dynamic0 && !dynamic1) {
    bool trigger = (c0 && c0->triggerApplied) || (c1 && c1->triggerApplied);
    if (!trigger || (!b0 && !b1)) return false;
  }
  const SceneObject& l0 = c0 ? c0->component->gameObject() : b0->component->gameObject();
  const SceneObject& l1 = c1 ? c1->component->gameObject() : b1->component->gameObject();
  return LayersCollide(l0.Layer(), l1.Layer());
}

void Physics::Impl::IntegrateOutside(PhysicsBody& b, btScalar dt) {
  btRigidBody& body = *b.body;
  body.applyGravity();
  btVector3 v = body.getLinearVelocity();
  btVector3 w = body.getAngularVelocity();
  v *= b.linearKeep;
  w *= b.angularKeep;
  v = v + body.getTotalForce() * body.getInvMass() * dt;
  body.setLinearVelocity(v);
  const btVector3 zero(0, 0, 0);
  b.turned = !(w == zero && body.getTotalTorque() == zero);
  if (!b.turned) {
    body.setAngularVelocity(zero);
    btTransform& pose = body.getWorldTransform();
    pose.setOrigin(pose.getOrigin() + v * dt);
    body.setInterpolationWorldTransform(pose);
  } else {
    body.setAngularVelocity(w + body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt);
    btTransform next;
    body.predictIntegratedTransform(dt, next);
    body.proceedToTransform(next);
  }
  body.clearForces();
}

void Physics::Impl::Pull(float dt) {
  for (auto& bp : bodies) {
    PhysicsBody& b = *bp;
    if (b.kinematicApplied) continue;
    if (Asleep(b)) {
      if (b.pulledAsleep) {
        // Its rest was written back when it fell asleep; the library may zero its velocities since,
        // so a wake hands the component's over again.
        b.velocitiesPulled = false;
        continue;
      }
      b.pulledAsleep = true;
    }
    if (b.outside) IntegrateOutside(b, dt);
    Rigidbody& rb = *b.component;
    Transform& t = rb.transform();
    pulling = &b;
    if (b.outside && !b.turned) {
      t.SetPosition(FromBt(b.body->getWorldTransform().getOrigin()));  // outside bodies are never direct
    } else {
      btTransform w = b.body->getWorldTransform();
      if (b.direct) w = w * b.offset.inverse();
      t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
      b.lastRot = t.Rotation();
    }
    pulling = nullptr;
    b.lastPos = t.Position();
    // The step's own results, not code's writes: they are not counted as such.
    b.pulledVelocity = FromBt(b.body->getLinearVelocity());
    b.pulledAngularVelocity = FromBt(b.body->getAngularVelocity());
    rb.velocity.SetFromSimulation(b.pulledVelocity);
    rb.angularVelocity.SetFromSimulation(b.pulledAngularVelocity);
    b.velocitiesPulled = true;
  }
}

void Physics::Impl::ScanManifold(const btPersistentManifold& m) {
  const btManifoldPoint* deepest[MANIFOLD_CACHE_SIZE];
  int count = 0;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& pt = m.getContactPoint(j);
    if (pt.getDistance() >= kStayDistance) continue;
    int k = 0;
    while (k < count && (deepest[k]->m_index0 != pt.m_index0 || deepest[k]->m_index1 != pt.m_index1)) ++k;
    if (k == count)
      deepest[count++] = &pt;
    else if (pt.getDistance() < deepest[k]->getDistance())
      deepest[k] = &pt;
  }
  for (int k = 0; k < count; ++k) {
    const btManifoldPoint& pt = *deepest[k];
    PhysicsCollider* c0 = ColliderAt(m.getBody0(), pt.m_index0);
    PhysicsCollider* c1 = ColliderAt(m.getBody1(), pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (!LayersCollide(c0->component->gameObject().Layer(), c1->component->gameObject().Layer())) continue;
    FoundPoint f;
    f.swap = c1->serial < c0->serial;
    f.ca = f.swap ? c1 : c0;
    f.cb = f.swap ? c0 : c1;
    f.a = f.ca->serial;
    f.b = f.cb->serial;
    f.distance = pt.getDistance();
    f.point = &pt;
    f.source = &m;
    found.push_back(f);
  }
}

void Physics::Impl::CandidatesFromFound() {
  // Sorted small (serials packed in one key while they fit), then made whole only for the pairs
  // that stay. Equal keys and depths keep the order they were found in.
  order.clear();
  bool packed = true;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const FoundPoint& f = found[i];
    packed = packed && f.b <= 0xffffffffu;
    order.push_back({(f.a << 32) | (f.b & 0xffffffffu), f.distance, static_cast<std::uint32_t>(i)});
  }
  if (packed) {
    std::sort(order.begin(), order.end(), [](const SortKey& x, const SortKey& y) {
      if (x.key != y.key) return x.key < y.key;
      if (x.distance != y.distance) return x.distance < y.distance;
      return x.index < y.index;
    });
  } else {
    std::sort(order.begin(), order.end(), [&](const SortKey& x, const SortKey& y) {
      const FoundPoint& fx = found[x.index];
      const FoundPoint& fy = found[y.index];
      if (fx.a != fy.a || fx.b != fy.b) return fx.a != fy.a ? fx.a < fy.a : fx.b < fy.b;
      if (x.distance != y.distance) return x.distance < y.distance;
      return x.index < y.index;
    });
  }
  // One entry per pair (the deepest point), kept when touching by the enter or stay rule.
  candidates.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const FoundPoint& f = found[order[i].index];
    if (i > 0) {
      const FoundPoint& before = found[order[i - 1].index];
      if (before.a == f.a && before.b == f.b) continue;
    }
    ContactPair p;
    p.a = f.a;
    p.b = f.b;
    if (f.distance >= kEnterDistance && !InKept(p)) continue;
    const btManifoldPoint& pt = *f.point;
    p.ca = f.ca->component;
    p.cb = f.cb->component;
    p.trigger = f.ca->triggerApplied || f.cb->triggerApplied;
    p.distance = f.distance;
    p.point = FromBt(pt.getPositionWorldOnB());
    Vec3 n0 = FromBt(pt.m_normalWorldOnB);  // toward body 0
    p.normalA = f.swap ? -n0 : n0;
    p.source = f.source;
    p.ra = f.ca;
    p.rb = f.cb;
    if (!p.trigger) f.ca->touchingMark = f.cb->touchingMark = pairsMark;
    candidates.push_back(p);
  }
}

bool Physics::Impl::CollectPairs() {
  found.clear();
  const std::uint64_t edits = SceneObject::LayerEdits();
  const bool all = dispatcher.LostCollected() || filtersChanged || edits != layerEditsRead;
  if (all) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) ScanManifold(*dispatcher.getManifoldByIndexInternal(i));
    layerEditsRead = edits;
    filtersChanged = false;
  } else {
    for (const btPersistentManifold* m : dispatcher.Touched()) ScanManifold(*m);
  }
  CandidatesFromFound();
  return all;
}

void Physics::FixedStep(float dt) {
  Impl& im = *impl_;
  if (im.shut) return;
  // An empty world (menus, the map) has nothing to step.
  if (im.colliders.empty() && im.bodies.empty() && im.pairs.empty() && !im.HasChanges()) return;
  im.SyncForStep(dt);
  im.dyn.stepSimulation(dt, 0, dt);
  im.Pull(dt);
  // Every write so far has been looked at; contact callbacks come next.
  im.settingsWritesSeen = detail::physicsWrites.settings;
  im.velocityWritesSeen = detail::physicsWrites.velocities;
  const bool all = im.CollectPairs();

  // Compare with the pairs touching after the previous step: both lists are sorted by key. After a
  // reading of only the manifolds the step wrote, a pair from any other manifold stays as it was.
  std::vector<ContactPair>& pairs = im.pairs;
  std::vector<ContactPair>& now = im.candidates;
  auto revisited = [&](const ContactPair& p) {
    return all || im.dispatcher.Lost(p.source) || im.dispatcher.IsTouched(*p.source);
  };
  auto& events = im.events;
  auto& updates = im.updates;
  events.clear();
  updates.clear();
  const std::size_t before = pairs.size(), after = now.size();
  std::size_t i = 0, j = 0;
  while (i < before || j < after) {
    if (j == after || (i < before && pairs[i] < now[j])) {
      if (revisited(pairs[i])) events.emplace_back(pairs[i], false);
      ++i;
    } else if (i == before || now[j] < pairs[i]) {
      events.emplace_back(now[j++], true);
    } else {
      updates.emplace_back(i++, j++);
    }
  }
  im.kept.clear();
  if (events.empty()) {
    // Most steps nothing enters or leaves: the pairs that stayed take their new points in place.
    for (auto [at, from] : updates) pairs[at] = now[from];
  } else {
    // The pairs that stay, in key order: with their new points, or as they were when not looked at.
    for (std::size_t at = 0, u = 0; at < pairs.size(); ++at) {
      if (u < updates.size() && updates[u].first == at)
        im.kept.push_back(now[updates[u++].second]);
      else if (!revisited(pairs[at]))
        im.kept.push_back(pairs[at]);
    }
  }
  im.dispatcher.Collected(all);
  ++im.step;
  im.dispatcher.SetStep(im.step);
  if (events.empty()) return;
  const std::size_t stayed = im.kept.size();
  auto live = [](Collider* c) { return c && c->state_ && c->state_->component; };
  auto deliverSide = [&](Collider& self, Collider& other, const ContactPair& p, bool selfIsA, bool enter) {
    if (!live(&self)) return;
    SceneObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->gameObject() != targets[0])
      targets[1] = &rb->gameObject();
    Contact contact;
    contact.thisCollider = &self;
    contact.collider = &other;
    contact.rigidbody = other.AttachedRigidbody();
    contact.point = p.point;
    contact.normal = selfIsA ? p.normalA : -p.normalA;
    for (SceneObject* target : targets) {
      if (!target) continue;
      Ref<SceneObject> targetRef(target);
      for (std::size_t k = 0; k < target->Components().size(); ++k) {
        if (!targetRef || !target->ActiveInHierarchy()) break;
        Component* c = target->Components()[k].get();
        if (!c->IsActiveAndEnabled()) continue;
        const char* what = p.trigger ? (enter ? "a trigger enter" : "a trigger exit")
                                     : (enter ? "a contact enter" : "a contact exit");
        world_.Guard(c, what, [&] {
          if (p.trigger) {
            if (enter)
              c->OnTriggerEnter(other);
            else
              c->OnTriggerExit(other);
          } else {
            if (enter)
              c->OnContactEnter(contact);
            else
              c->OnContactExit(contact);
          }
        });
      }
    }
  };
  for (auto& [p, entered] : events) {
    Collider* a = p.ca.Get();
    Collider* b = p.cb.Get();
    if (!a || !b) continue;
    if (entered) {
      if (!live(a) || !live(b)) continue;  // one side went away earlier in this dispatch
      im.kept.push_back(p);
    }
    deliverSide(*a, *b, p, true, entered);
    deliverSide(*b, *a, p, false, entered);
  }
  // Both runs are in key order (the pairs that stayed, then those that entered): one merge sorts them.
  const auto entered = im.kept.begin() + static_cast<std::ptrdiff_t>(stayed);
  im.merged.clear();
  std::merge(im.kept.begin(), entered, entered, im.kept.end(), std::back_inserter(im.merged));
  im.pairs.swap(im.merged);
  ++im.pairsMark;
  for (const ContactPair& p : im.pairs)
    if (!p.trigger) p.ra->touchingMark = p.rb->touchingMark = im.pairsMark;
}

}  // namespace engine
