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
  const Physics::Impl& im = *static_cast<Dispatcher&>(d).impl_;
  if (pair.m_algorithm && im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
      im.Frozen(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
    return;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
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

void Physics::Impl::Pull() {
  for (auto& bp : bodies) {
    PhysicsBody& b = *bp;
    if (b.kinematicApplied) continue;
    if (Asleep(b)) {
      if (b.pulledAsleep) continue;  // its rest was written back when it fell asleep
      b.pulledAsleep = true;
    }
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
    rb.velocity = b.pulledVelocity = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity = b.pulledAngularVelocity = FromBt(b.body->getAngularVelocity());
  }
}

void Physics::Impl::CollectPairs() {
  found.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // The deepest touching point of each pair of parts in the manifold, before any lookup.
    const btManifoldPoint* deepest[MANIFOLD_CACHE_SIZE];
    int count = 0;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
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
      PhysicsCollider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      PhysicsCollider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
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
      found.push_back(f);
    }
  }
  // Sorted small (serials packed in one key while they fit), then made whole only for the pairs
  // that stay. The same order of comparisons as on the whole points, so ties fall the same way.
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
      return x.distance < y.distance;
    });
  } else {
    std::sort(order.begin(), order.end(), [&](const SortKey& x, const SortKey& y) {
      const FoundPoint& fx = found[x.index];
      const FoundPoint& fy = found[y.index];
      if (fx.a != fy.a || fx.b != fy.b) return fx.a != fy.a ? fx.a < fy.a : fx.b < fy.b;
      return x.distance < y.distance;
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
    if (!p.trigger) f.ca->touchingMark = f.cb->touchingMark = pairsMark + 1;
    candidates.push_back(p);
  }
}

void Physics::FixedStep(float dt) {
  Impl& im = *impl_;
  if (im.shut) return;
  // An empty world (menus, the map) has nothing to step.
  if (im.colliders.empty() && im.bodies.empty() && im.pairs.empty() && !im.HasChanges()) return;
  im.SyncForStep(dt);
  im.dyn.stepSimulation(dt, 0, dt);
  for (auto& b : im.bodies)
    if (b->outside) Impl::IntegrateOutside(*b, dt);
  im.Pull();
  im.CollectPairs();
  ++im.step;

  // Compare with the pairs touching after the previous step: both lists are sorted by key.
  std::vector<ContactPair>& now = im.candidates;
  auto& events = im.events;
  events.clear();
  im.kept.clear();
  std::size_t i = 0, j = 0;
  while (i < im.pairs.size() || j < now.size()) {
    if (j == now.size() || (i < im.pairs.size() && im.pairs[i] < now[j])) {
      events.emplace_back(im.pairs[i++], false);
    } else if (i == im.pairs.size() || now[j] < im.pairs[i]) {
      events.emplace_back(now[j++], true);
    } else {
      im.kept.push_back(now[j]);
      ++i;
      ++j;
    }
  }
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
}

}  // namespace engine
