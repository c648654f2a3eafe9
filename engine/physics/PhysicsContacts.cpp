// Trigger and collision reports: pairs found in Bullet's contact manifolds after each step,
// turned into enter, stay and exit messages; and the pairs game code asked to ignore.
//
// Who reports: a trigger reports every collider (trigger or not) overlapping it, except that two
// static colliders never report each other. A collider is static unless it, or an object above
// it, has a Rigidbody or a CharacterController. Collision messages are sent for touching
// non-trigger colliders when at least one of them belongs to a non-kinematic Rigidbody.
// Both objects are told; so is the object of a collider's Rigidbody when that is another one.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::detail {

namespace {
bool Dynamic(const ColliderState& s) { return s.part && s.attached && !s.attached->rb->isKinematic; }
}  // namespace

void PhysicsImpl::FindContacts() {
    if (deadPairs_ > 0) {
        std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
        pairIndex_.clear();
        for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[pairs_[i].key] = static_cast<uint32_t>(i);
        deadPairs_ = 0;
    }
    ++stamp_;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold& m = *dispatcher_->getManifoldByIndexInternal(i);
        const int points = m.getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m.getContactPoint(0);
        ColliderState* a = Resolve(m.getBody0(), first.m_index0);
        ColliderState* b = Resolve(m.getBody1(), first.m_index1);
        if (!a || !b || a == b) continue;
        const bool trigger = a->desc.isTrigger || b->desc.isTrigger;
        if (trigger) {
            if (!a->moving && !b->moving) continue;
            // Points within Bullet's contact margin are near, not inside.
            bool inside = false;
            for (int j = 0; j < points && !inside; ++j) inside = m.getContactPoint(j).getDistance() <= 0;
            if (!inside) continue;
        } else if (!Dynamic(*a) && !Dynamic(*b)) {
            continue;
        }
        Touch(*a, *b, trigger, m);
    }
    std::vector<Event> events;
    touchingPairs = 0;
    for (Pair& p : pairs_) {
        if (p.dead) continue;
        Event e;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.key = p.key;
        e.trigger = p.trigger;
        if (p.stamp != stamp_) {
            Kill(p);
            if (!p.entered) continue;
            e.kind = 2;
        } else {
            ++touchingPairs;
            e.kind = p.entered ? 1 : 0;
            e.relVel = p.relVel;
            e.contacts = p.contacts;
        }
        events.push_back(std::move(e));
    }
    Dispatch(events);
}

void PhysicsImpl::Touch(ColliderState& a, ColliderState& b, bool trigger, const btPersistentManifold& m) {
    const uint64_t key = Key(a.collider->physicsId_, b.collider->physicsId_, trigger);
    Pair* p;
    if (auto it = pairIndex_.find(key); it != pairIndex_.end()) {
        p = &pairs_[it->second];
    } else {
        pairIndex_.emplace(key, static_cast<uint32_t>(pairs_.size()));
        Pair np;
        np.a = &a;
        np.b = &b;
        np.key = key;
        np.trigger = trigger;
        pairs_.push_back(std::move(np));
        p = &pairs_.back();
        ++a.pairs;
        ++b.pairs;
    }
    p->stamp = stamp_;
    if (trigger) return;
    p->contacts.clear();
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        p->contacts.push_back(FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f));
    }
    const Vec3 at = p->contacts.front();
    p->relVel = PointVelocity(*p->b, at, true) - PointVelocity(*p->a, at, true);
}

Vec3 PhysicsImpl::PointVelocity(const ColliderState& s, Vec3 point, bool before) const {
    if (s.controller) return s.controller->velocity;
    if (!s.part || !s.attached || !s.attached->body) return {};
    const BodyState& b = *s.attached;
    Vec3 lin, ang;
    if (before && !b.rb->isKinematic) {
        lin = b.preVel;
        ang = b.preAngVel;
    } else {
        lin = FromBt(b.body->getLinearVelocity());
        ang = FromBt(b.body->getAngularVelocity());
    }
    Vec3 com = FromBt(b.body->getCenterOfMassPosition());
    return lin + Vec3::Cross(ang, point - com);
}

void PhysicsImpl::Kill(Pair& p) {
    if (p.dead) return;
    p.dead = true;
    pairIndex_.erase(p.key);
    --p.a->pairs;
    --p.b->pairs;
    ++deadPairs_;
}

std::vector<PhysicsImpl::Event> PhysicsImpl::DropPairs(ColliderState& s) {
    std::vector<Event> exits;
    if (s.pairs == 0) return exits;
    for (Pair& p : pairs_) {
        if (p.dead || (p.a != &s && p.b != &s)) continue;
        if (p.entered) {
            Event e;
            e.a = p.a->collider;
            e.b = p.b->collider;
            e.key = p.key;
            e.kind = 2;
            e.trigger = p.trigger;
            exits.push_back(std::move(e));
        }
        Kill(p);
        if (s.pairs == 0) break;
    }
    return exits;
}

void PhysicsImpl::Dispatch(std::vector<Event>& events) {
    for (Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.kind != 2) {
            // A message before this one may have switched a side off: its pair is gone.
            auto it = pairIndex_.find(e.key);
            if (it == pairIndex_.end() || pairs_[it->second].dead) continue;
            if (e.kind == 0) pairs_[it->second].entered = true;
        }
        Deliver(e, *a, *b);
    }
}

void PhysicsImpl::Deliver(const Event& e, Collider& a, Collider& b) {
    World* w = a.gameObject().world();
    if (!w) return;
    auto tell = [&](Collider& self, Collider& other, Vec3 rel) {
        GameObject& go = self.gameObject();
        Rigidbody* rb = self.attachedRigidbody();
        GameObject* bodyObject = rb && &rb->gameObject() != &go ? &rb->gameObject() : nullptr;
        if (e.trigger) {
            w->SendTrigger(go, e.kind, other);
            if (bodyObject) w->SendTrigger(*bodyObject, e.kind, other);
            return;
        }
        Collision c;
        c.collider = &other;
        c.gameObject = &other.gameObject();
        c.rigidbody = other.attachedRigidbody();
        c.relativeVelocity = rel;
        c.contacts = e.contacts;
        w->SendCollision(go, e.kind, c);
        if (bodyObject) w->SendCollision(*bodyObject, e.kind, c);
    };
    tell(a, b, e.relVel);
    // The first side's handlers may have destroyed either collider.
    Collider* a2 = e.a.get();
    Collider* b2 = e.b.get();
    if (a2 && b2) tell(*b2, *a2, -e.relVel);
}

// ---- Ignored pairs ----

bool PhysicsImpl::Ignored(const Collider& a, const Collider& b) const {
    if (ignored_.empty() || !a.physicsId_ || !b.physicsId_) return false;
    return ignored_.count(Key(a.physicsId_, b.physicsId_, false)) > 0;
}

bool PhysicsImpl::IgnoredObjects(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const Owner* a = OwnerOf(o0);
    const Owner* b = OwnerOf(o1);
    if (!a || !b) return false;
    // A body stands for all the colliders in its shape.
    auto any = [](const Owner* o, auto&& fn) {
        if (!o->isBody) return fn(*static_cast<const ColliderState*>(o)->collider);
        for (const ColliderState* s : static_cast<const BodyState*>(o)->parts)
            if (fn(*s->collider)) return true;
        return false;
    };
    return any(a, [&](const Collider& ca) { return any(b, [&](const Collider& cb) { return Ignored(ca, cb); }); });
}

void PhysicsImpl::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = Key(IdOf(a), IdOf(b), false);
    btCollisionObject* oa = a.state_ ? ObjectOf(*a.state_) : nullptr;
    btCollisionObject* ob = b.state_ ? ObjectOf(*b.state_) : nullptr;
    if (ignore) {
        if (!ignored_.insert(key).second) return;
        a.hasIgnores_ = b.hasIgnores_ = true;
        if (oa && ob && oa != ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
            world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                          dispatcher_.get());
        return;
    }
    if (!ignored_.erase(key) || !oa || !oa->getBroadphaseHandle()) return;
    // Let the broadphase find the pair again, and make sure sleepers look at it.
    world_->refreshBroadphaseProxy(oa);
    if (a.state_->part) a.state_->attached->body->activate(true);
    else if (!a.state_->moving) Wake(*a.state_);
    if (ob) {
        if (b.state_->part) b.state_->attached->body->activate(true);
        else if (!b.state_->moving) Wake(*b.state_);
    }
}

}  // namespace engine::detail
