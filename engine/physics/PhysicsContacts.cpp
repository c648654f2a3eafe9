// Trigger and collision reports: pairs found in Bullet's contact manifolds after each step,
// turned into enter, stay and exit messages; and the pairs game code asked to ignore.
//
// Who reports: a trigger reports every collider (trigger or not) overlapping it, except that two
// static colliders never report each other. A collider is static unless it, or an object above
// it, has a Rigidbody or a CharacterController. Collision messages are sent for touching
// non-trigger colliders when at least one of them belongs to a non-kinematic Rigidbody.
// Both objects are told, the trigger's first; so is the object of a collider's Rigidbody when
// that is another one.
//
// Trigger owners and switching off: when a collider is switched off (its own switch, or its
// object or a parent going inactive), each of its contacts ends at once with an exit for the
// other side. The owner of a trigger volume (the components on the trigger's object, and on
// its Rigidbody's object) hears OnTriggerExit for every collider inside, even when its object
// has just gone inactive: that exit is the last message it gets, so whatever it keeps of what
// is inside is emptied, and when the volume is switched on again, each collider inside is a
// fresh OnTriggerEnter at the next physics step. A non-trigger collider switched off inside a
// volume tells its own inactive object nothing. Destroyed objects hear nothing.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/reflect/ClassInfo.h"

namespace engine::detail {

namespace {
bool Dynamic(const ColliderState& s) {
    return s.part && s.attached && !s.attached->rb->isKinematic;
}
}  // namespace

void PhysicsImpl::FindContacts() {
    if (deadPairs_ > 0) {
        std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
        pairIndex_.Clear();
        for (size_t i = 0; i < pairs_.size(); ++i)
            pairIndex_.Insert(pairs_[i].key, static_cast<uint32_t>(i));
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
            for (int j = 0; j < points && !inside; ++j)
                inside = m.getContactPoint(j).getDistance() <= 0;
            if (!inside) continue;
        } else if (!Dynamic(*a) && !Dynamic(*b)) {
            continue;
        }
        // The trigger hears first.
        if (trigger && !a->desc.isTrigger) std::swap(a, b);
        Touch(*a, *b, trigger, m);
    }
    // Messages go out straight from the pair list: handlers may switch colliders off (their
    // pairs die and are skipped, or end with an exit sent at once) or on (their pairs start next
    // step), but the list keeps its order and length until the next step.
    touchingPairs = 0;
    const size_t count = pairs_.size();
    for (size_t i = 0; i < count; ++i) {
        Pair& p = pairs_[i];
        if (p.dead) continue;
        const uint8_t told = p.told;
        int kind;
        if (p.stamp != stamp_) {
            Kill(p);
            if (!told) continue;
            kind = 2;
        } else {
            ++touchingPairs;
            kind = told ? 1 : 0;
            if (!told) p.told = 1;
        }
        // Most touching pairs stay touching, step after step, and few objects handle a stay:
        // the sides that do not are not told at all.
        const uint8_t hear = kind == 1 ? StayHeard(p) : 3;
        if (hear == 0) continue;
        Collider* a = p.refA.get();
        Collider* b = p.refB.get();
        if (!a || !b) continue;
        if (hear & 1) Tell(*a, *b, kind, p.trigger, p.relVel, p.contacts);
        // a's handlers may have ended the pair (b then got its exit already, or never heard of
        // it) or destroyed b.
        if (kind != 2 ? p.dead : told < 2) continue;
        a = p.refA.get();
        b = p.refB.get();
        if (!a || !b) continue;
        if (kind == 0) p.told = 2;
        if (hear & 2) Tell(*b, *a, kind, p.trigger, -p.relVel, p.contacts);
    }
}

void PhysicsImpl::Touch(ColliderState& a, ColliderState& b, bool trigger,
                        const btPersistentManifold& m) {
    const uint64_t key = Key(a.id, b.id, trigger);
    Pair* p;
    if (uint32_t* at = pairIndex_.Find(key)) {
        p = &pairs_[*at];
    } else {
        pairIndex_.Insert(key, static_cast<uint32_t>(pairs_.size()));
        Pair np;
        np.a = &a;
        np.b = &b;
        np.refA = a.collider;
        np.refB = b.collider;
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
    p->relVel = PointVelocity(*p->b, at) - PointVelocity(*p->a, at);
}

Vec3 PhysicsImpl::PointVelocity(const ColliderState& s, Vec3 point) const {
    if (s.controller) return s.controller->velocity;
    if (!s.part || !s.attached || !s.attached->body) return {};
    const BodyState& b = *s.attached;
    Vec3 lin, ang;
    if (!b.rb->isKinematic) {
        lin = b.preVel;
        ang = b.preAngVel;
    } else {
        lin = FromBt(b.body->getLinearVelocity());
        ang = FromBt(b.body->getAngularVelocity());
    }
    Vec3 com = FromBt(b.body->getCenterOfMassPosition());
    return lin + Vec3::Cross(ang, point - com);
}

uint8_t PhysicsImpl::StayHeard(Pair& p) {
    const uint64_t now = GameObject::attachCount() + homes_;  // both only grow
    if (p.heard != now) {
        p.heard = now;
        p.stayHeard = static_cast<uint8_t>((HearsStay(*p.a, p.trigger) ? 1 : 0) |
                                           (HearsStay(*p.b, p.trigger) ? 2 : 0));
    }
    return p.stayHeard;
}

// The objects Tell reaches for this collider: its own, and its body's when that is another.
bool PhysicsImpl::HearsStay(const ColliderState& s, bool trigger) {
    auto handles = [trigger](const GameObject& go) {
        for (const auto& c : go.components()) {
            const ClassInfo* cls = c->classInfo();
            if (cls && (trigger ? cls->hooks.OnTriggerStay != nullptr
                                : cls->hooks.OnCollisionStay != nullptr))
                return true;
        }
        return false;
    };
    const GameObject& go = s.collider->gameObject();
    if (handles(go)) return true;
    const Rigidbody* rb = s.attached ? s.attached->rb : nullptr;
    return rb && &rb->gameObject() != &go && handles(rb->gameObject());
}

void PhysicsImpl::Kill(Pair& p) {
    if (p.dead) return;
    p.dead = true;
    pairIndex_.Erase(p.key);
    --p.a->pairs;
    --p.b->pairs;
    ++deadPairs_;
}

std::vector<PhysicsImpl::Exit> PhysicsImpl::DropPairs(ColliderState& s) {
    std::vector<Exit> exits;
    if (s.pairs == 0) return exits;
    for (Pair& p : pairs_) {
        if (p.dead || (p.a != &s && p.b != &s)) continue;
        if (p.told > 0) exits.push_back({p.refA, p.refB, p.trigger, p.told < 2});
        Kill(p);
        if (s.pairs == 0) break;
    }
    return exits;
}

void PhysicsImpl::SendExits(const std::vector<Exit>& exits, const Collider* removed) {
    static const std::vector<Vec3> none;
    for (const Exit& e : exits) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        const bool ownerA = a == removed && a->isTrigger;
        Tell(*a, *b, 2, e.trigger, {}, none, ownerA);
        a = e.a.get();
        b = e.b.get();
        if (a && b && !e.onlyA) Tell(*b, *a, 2, e.trigger, {}, none, b == removed && b->isTrigger);
    }
}

void PhysicsImpl::Tell(Collider& self, Collider& other, int kind, bool trigger, Vec3 relVel,
                       const std::vector<Vec3>& contacts, bool evenInactive) {
    GameObject& go = self.gameObject();
    World* w = go.world();
    if (!w) return;
    const ColliderState* s = self.state_;
    Rigidbody* rb = s && s->attached ? s->attached->rb : nullptr;
    GameObject* bodyObject = rb && &rb->gameObject() != &go ? &rb->gameObject() : nullptr;
    if (trigger) {
        w->SendTrigger(go, kind, other, evenInactive);
        if (bodyObject) w->SendTrigger(*bodyObject, kind, other, evenInactive);
        return;
    }
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.relativeVelocity = relVel;
    c.contacts = contacts;
    w->SendCollision(go, kind, c);
    if (bodyObject) w->SendCollision(*bodyObject, kind, c);
}

// ---- The pair index ----

uint32_t* PairIndex::Find(uint64_t key) {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i].key == key) return &slots_[i].value;
        if (slots_[i].key == 0) return nullptr;
    }
}

void PairIndex::Insert(uint64_t key, uint32_t value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t i = Hash(key) & mask;
    while (slots_[i].key != 0) i = (i + 1) & mask;
    slots_[i] = {key, value};
    ++count_;
}

void PairIndex::Erase(uint64_t key) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = Hash(key) & mask;
    while (slots_[i].key != key) {
        if (slots_[i].key == 0) return;
        i = (i + 1) & mask;
    }
    // Close the gap: pull back later entries of the run that may sit at or before it.
    for (size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
        const size_t home = Hash(slots_[j].key) & mask;
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = {};
    --count_;
}

void PairIndex::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

void PairIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    count_ = 0;
    for (const Slot& s : old)
        if (s.key) Insert(s.key, s.value);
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
    return any(a, [&](const Collider& ca) {
        return any(b, [&](const Collider& cb) { return Ignored(ca, cb); });
    });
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
            world_->getPairCache()->removeOverlappingPair(
                oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), dispatcher_.get());
        return;
    }
    if (!ignored_.erase(key) || !oa || !oa->getBroadphaseHandle()) return;
    // Let the broadphase find the pair again, and make sure sleepers look at it.
    world_->refreshBroadphaseProxy(oa);
    if (a.state_->part)
        a.state_->attached->body->activate(true);
    else if (!a.state_->moving)
        Wake(*a.state_);
    if (ob) {
        if (b.state_->part)
            b.state_->attached->body->activate(true);
        else if (!b.state_->moving)
            Wake(*b.state_);
    }
}

}  // namespace engine::detail
