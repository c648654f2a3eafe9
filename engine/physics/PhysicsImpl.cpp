// The Bullet world behind PhysicsWorld: registration, keeping Bullet in step with the
// transforms, the bodies and the fixed step.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {
uint32_t g_nextColliderId = 0;

// Bullet scales velocity by (1 - d)^dt each step; drag takes away drag * dt of it per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = 1 - drag * dt;
    if (keep <= 0) return 1;
    return std::clamp(1 - std::pow(keep, 1 / dt), 0.f, 1.f);
}

btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
    return {Has(c, x) ? 0.f : 1.f, Has(c, y) ? 0.f : 1.f, Has(c, z) ? 0.f : 1.f};
}

}  // namespace

// Runs the narrow phase only where its result is used: a trigger's overlap report, or a contact
// a body responds to. A controller or a kinematic body against a wall needs no contact points.
class PhysicsImpl::Dispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own test, without its debug reports.
        if (!a->isActive() && !b->isActive()) return false;
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        return !a->hasContactResponse() || !b->hasContactResponse() ||
               !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

// Decides which broadphase pairs exist at all: none within one actor, none between ignored
// colliders.
class PhysicsImpl::PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsImpl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int k0 = p0->m_collisionFilterMask, k1 = p1->m_collisionFilterMask;
        if ((k0 | k1) & kind::kNoPairs) return false;
        if (k0 & k1 & kind::kStatic) return false;  // statics never meet each other
        // Called for every overlap the broadphase sees, most of them a body in a static volume:
        // only look at the objects when it can matter.
        const bool withStatic = (k0 | k1) & kind::kStatic;
        if (withStatic && !impl_.hasIgnores()) return true;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!withStatic) {
            const Owner* a = OwnerOf(o0);
            const Owner* b = OwnerOf(o1);
            if (a && b && a->actor == b->actor) return false;
        }
        return !impl_.hasIgnores() || !impl_.IgnoredObjects(o0, o1);
    }

  private:
    const PhysicsImpl& impl_;
};

PhysicsImpl::PhysicsImpl() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(ToBt(Physics::gravity));
    // Statics are sent to the broadphase when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    // Moved colliders are sent to the broadphase as they are; their new pairs are looked for
    // once, in the step's pair search, not at every move.
    broadphase_->m_deferedcollide = true;
    ++live_;
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsImpl::~PhysicsImpl() {
    // What is still registered lives on, in a world that does: its transforms stop recording.
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
        b->transform->AddFed(-1);
    }
    for (auto& s : colliders_) {
        if (s->placed && !s->part) Unplace(*s);
        s->collider->state_ = nullptr;
        s->transform->AddFed(-1);
    }
    --live_;
    world_->getPairCache()->setOverlapFilterCallback(nullptr);
    bodies_.clear();
    colliders_.clear();
}

uint32_t PhysicsImpl::IdOf(Collider& c) {
    if (!c.physicsId_) c.physicsId_ = ++g_nextColliderId;
    return c.physicsId_;
}

uint64_t PhysicsImpl::Key(uint32_t a, uint32_t b, bool trigger) {
    uint64_t lo = std::min(a, b), hi = std::max(a, b);
    return (lo << 32 | hi) ^ (trigger ? 1ull << 63 : 0);
}

// ---- Registration ----

void PhysicsImpl::Add(Collider& c) {
    if (c.state_) return;
    queryStale_ = true;
    IdOf(c);
    auto s = statePool_.Make();
    s->impl = this;
    s->collider = &c;
    s->transform = &c.transform();
    s->transform->AddFed(1);  // its transform and those above it now record their moves
    s->id = c.physicsId_;
    s->controller = dynamic_cast<CharacterController*>(&c);
    s->index = colliders_.size();
    c.state_ = s.get();
    ColliderState*& first = onTransform_[s->transform];
    s->nextOnTransform = first;
    first = s.get();
    s->pendingSlot = static_cast<int32_t>(pending_.size());
    pending_.push_back(s.get());
    colliderList.push_back(&c);
    colliders_.push_back(std::move(s));
    if (c.state_->controller) {
        // Colliders below a controller now move with it.
        ++controllers_;
        topologyDirty_ = true;
    }
    // Placed in Bullet when its scene is adopted, or at the next query or step: a scene's
    // colliders go in together, after their fields are set, and Bullet's own records of them
    // end up side by side in memory.
}

void PhysicsImpl::Remove(Collider& c, bool notify) {
    ColliderState* s = c.state_;
    if (!s) return;
    queryStale_ = true;
    Detach(*s);
    // Torn down (notify off), the objects above it may be gone already: nothing to count.
    if (notify) s->transform->AddFed(-1);
    std::vector<Exit> exits = DropPairs(*s);
    if (s->pendingSlot >= 0) pending_[static_cast<size_t>(s->pendingSlot)] = nullptr;
    if (auto it = onTransform_.find(s->transform); it != onTransform_.end()) {
        ColliderState** link = &it->second;
        while (*link && *link != s) link = &(*link)->nextOnTransform;
        if (*link) *link = s->nextOnTransform;
        if (!it->second) onTransform_.erase(it);
    }
    if (s->controller) {
        --controllers_;
        topologyDirty_ = true;
        for (auto& o : colliders_)
            if (o->mover == s) {
                o->mover = nullptr;
                o->actor = o.get();
            }
    }
    if (!notify && c.hasIgnores_) {
        // The collider is going away for good: so are its ignore pairs.
        uint64_t id = c.physicsId_;
        std::erase_if(ignored_, [id](uint64_t k) {
            k &= ~(1ull << 63);
            return (k >> 32) == id || (k & 0xFFFFFFFFu) == id;
        });
    }
    size_t i = s->index;
    auto gone = std::move(colliders_[i]);
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
        colliderList[i] = colliderList.back();
    }
    colliders_.pop_back();
    colliderList.pop_back();
    c.state_ = nullptr;
    gone.reset();
    if (notify) SendExits(exits, &c);
}

void PhysicsImpl::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    queryStale_ = true;
    auto b = bodyPool_.Make();
    b->isBody = true;
    b->impl = this;
    b->rb = &rb;
    b->transform = &rb.transform();
    b->transform->AddFed(1);
    b->index = bodies_.size();
    rb.state_ = b.get();
    bodyOnTransform_[b->transform] = b.get();
    bodies_.push_back(std::move(b));
    topologyDirty_ = true;
}

void PhysicsImpl::RemoveBody(Rigidbody& rb, bool tornDown) {
    BodyState* b = rb.state_;
    if (!b) return;
    queryStale_ = true;
    if (!tornDown) b->transform->AddFed(-1);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its colliders wait, out of Bullet, to be placed again as what they are now.
    for (ColliderState* p : b->parts) {
        p->part = false;
        p->placed = false;
        p->attached = nullptr;
        p->mover = nullptr;
        p->moving = false;
        p->actor = p;
        p->childIndex = -1;
    }
    b->parts.clear();
    if (b->looseRiders > 0)
        for (auto& s : colliders_)
            if (s->attached == b) {
                s->attached = nullptr;
                s->mover = nullptr;
                s->actor = s.get();
            }
    topologyDirty_ = true;
    bodyOnTransform_.erase(b->transform);
    size_t i = b->index;
    auto gone = std::move(bodies_[i]);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    rb.state_ = nullptr;
}

// ---- Where a collider lives ----

PhysicsImpl::Home PhysicsImpl::FindHome(const Collider& c) const {
    Home h;
    if ((bodies_.empty() && controllers_ == 0) || dynamic_cast<const CharacterController*>(&c))
        return h;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->state_ && rb->state_->impl == this) {
                h.body = rb->state_;
                h.mover = rb->state_;
                return h;
            }
            if (auto* cc = dynamic_cast<CharacterController*>(comp.get());
                cc && cc != &c && cc->state_ && cc->state_->impl == this) {
                h.mover = cc->state_;
                return h;
            }
        }
    }
    return h;
}

void PhysicsImpl::Attach(ColliderState& s) {
    ++homes_;  // the body object its messages also go to may be another one now
    Collider& c = *s.collider;
    s.desc = c.physicsShape();
    Home h = FindHome(c);
    s.attached = h.body;
    s.mover = h.mover;
    s.moving = h.mover || s.controller;
    s.actor = h.mover ? h.mover : &s;
    if (h.body && !s.desc.isTrigger && !s.controller) {
        s.part = true;
        s.shape.reset();  // built afresh with the body, from the shape asked for now
        s.childIndex = static_cast<int>(h.body->parts.size());
        h.body->parts.push_back(&s);
        MarkShapeDirty(*h.body);
        // Out of Bullet until its shape is rebuilt, so nothing meets a stale compound.
        if (h.body->inWorld) {
            world_->removeRigidBody(h.body->body.get());
            h.body->inWorld = false;
        }
        s.watch.Capture(*s.transform, h.body->transform);
    } else {
        s.part = false;
        if (h.body) ++h.body->looseRiders;
        PlaceLoose(s);
    }
    s.placed = true;
}

void PhysicsImpl::Detach(ColliderState& s) {
    if (!s.placed) return;
    if (s.part) {
        BodyState* b = s.attached;
        std::erase(b->parts, &s);
        MarkShapeDirty(*b);
        if (b->inWorld) {
            world_->removeRigidBody(b->body.get());
            b->inWorld = false;
        }
    } else {
        Unplace(s);
        if (s.attached) --s.attached->looseRiders;
    }
    if (s.woken) {
        std::erase(woken_, &s);
        s.woken = false;
    }
    s.part = false;
    s.placed = false;
    s.attached = nullptr;
    s.mover = nullptr;
    s.actor = &s;
    s.childIndex = -1;
}

bool PhysicsImpl::Rehome(ColliderState& s, bool force) {
    if (!force && s.placed) {
        Home h = FindHome(*s.collider);
        bool wantPart = h.body && !s.collider->physicsShape().isTrigger && !s.controller;
        if (h.body == s.attached && h.mover == s.mover && wantPart == s.part) return false;
    }
    Detach(s);
    Attach(s);
    return true;
}

void PhysicsImpl::PlaceLoose(ColliderState& s) {
    Collider& c = *s.collider;
    s.scale = Abs(s.transform->lossyScale());
    s.shape = Shape(s.desc, s.scale);
    if (!s.object) {
        s.object = objectPool_.Make();
        s.object->setUserPointer(static_cast<Owner*>(&s));
    }
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags =
        s.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    btTransform x = ColliderPose(c, s.desc);
    o.setWorldTransform(x);
    o.setInterpolationWorldTransform(x);
    o.forceActivationState(s.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.layerBit = LayerBit(c.gameObject().layer);
    const int group = static_cast<int>(s.layerBit);
    if (s.moving) {
        world_->addCollisionObject(&o, group, KindOf(s));
        s.inArray = true;
    } else {
        // A static is only in the broadphase: Bullet's step walks its object list every step
        // (bounds, islands), and a resting static needs none of that.
        btVector3 mn, mx;
        s.shape->getAabb(x, mn, mx);
        btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                         gContactBreakingThreshold);
        mn -= margin;
        mx += margin;
        o.setBroadphaseHandle(broadphase_->createProxy(mn, mx, s.shape->getShapeType(), &o, group,
                                                       KindOf(s), dispatcher_.get()));
        s.inArray = false;
        settle_.push_back(o.getBroadphaseHandle());
        // A new static still meets the sleeping bodies already inside it.
        if (!bodies_.empty()) Wake(s);
    }
    s.watch.Capture(*s.transform, nullptr);
}

void PhysicsImpl::Unplace(ColliderState& s) {
    btCollisionObject& o = *s.object;
    if (s.inArray) {
        world_->removeCollisionObject(&o);
        s.inArray = false;
        return;
    }
    if (btBroadphaseProxy* bp = o.getBroadphaseHandle()) {
        std::erase(settle_, bp);
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(bp, dispatcher_.get());
        broadphase_->destroyProxy(bp, dispatcher_.get());
        o.setBroadphaseHandle(nullptr);
    }
}

int PhysicsImpl::KindOf(const ColliderState& s) {
    return kind::kAny | (s.moving ? 0 : kind::kStatic) | (s.desc.isTrigger ? kind::kTrigger : 0);
}

void PhysicsImpl::SetLayer(ColliderState& s, uint32_t bit) {
    s.layerBit = bit;
    if (s.part) {
        MarkShapeDirty(*s.attached);  // the body's proxy carries its shapes' layers
    } else if (s.object && s.object->getBroadphaseHandle()) {
        s.object->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(bit);
    }
}

namespace {
// Bullet's stage lists of the broadphase, as its own source keeps them.
void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
void Link(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
}  // namespace

void PhysicsImpl::PlacePending() {
    if (!pending_.empty()) {
        std::vector<ColliderState*> batch;
        batch.swap(pending_);
        for (ColliderState* s : batch) {
            if (!s) continue;
            s->pendingSlot = -1;
            if (!s->placed) Rehome(*s, true);
        }
        batch.clear();
        if (pending_.empty()) pending_.swap(batch);  // keep the capacity
    }
    if (settle_.empty()) return;
    // New statics go straight to the broadphase's set of resting objects, where the step's
    // pair search meets them only with what moves; left to Bullet, they would first sit a
    // few steps among the moving ones, each of them tested against all the others.
    btDbvtBroadphase& bp = *broadphase_;
    constexpr int fixed = btDbvtBroadphase::STAGECOUNT;
    for (btBroadphaseProxy* p : settle_) {
        auto* d = static_cast<btDbvtProxy*>(p);
        if (d->stage == fixed) continue;
        Unlink(d, bp.m_stageRoots[d->stage]);
        bp.m_sets[0].remove(d->leaf);
        d->leaf = bp.m_sets[1].insert(btDbvtVolume::FromMM(d->m_aabbMin, d->m_aabbMax), d);
        d->stage = fixed;
        Link(d, bp.m_stageRoots[fixed]);
    }
    const size_t settled = settle_.size();
    settle_.clear();
    bp.m_needcleanup = true;
    // Inserted one by one, the resting set's tree is only as good as the order they came in,
    // and Bullet improves it a little every step only after moving objects there itself. A
    // large batch (a scene) rebuilds it whole, splitting down to a few leaves a node (Bullet's
    // exhaustive pairing of the last ones grows with the cube of their count); a small one is
    // left to those steps.
    btDbvt& rest = bp.m_sets[1];
    if (settled * 2 >= static_cast<size_t>(rest.m_leaves))
        rest.optimizeTopDown(8);
    else
        bp.m_fixedleft = rest.m_leaves;
    // What moves but stood still lately (a sleeping body, a standing controller) rests in that
    // set too, where the new statics would never meet it: back among the moving ones it goes,
    // until Bullet sees it still again. Only moving things are in Bullet's object list.
    btCollisionObjectArray& movers = world_->getCollisionObjectArray();
    for (int i = 0; i < movers.size(); ++i) {
        auto* d = static_cast<btDbvtProxy*>(movers[i]->getBroadphaseHandle());
        if (!d || d->stage != fixed) continue;
        Unlink(d, bp.m_stageRoots[fixed]);
        bp.m_sets[1].remove(d->leaf);
        d->leaf = bp.m_sets[0].insert(btDbvtVolume::FromMM(d->m_aabbMin, d->m_aabbMax), d);
        d->stage = bp.m_stageCurrent;
        Link(d, bp.m_stageRoots[bp.m_stageCurrent]);
    }
}

void PhysicsImpl::UpdateLoose(ColliderState& s, const ShapeDesc& desc) {
    Collider& c = *s.collider;
    Vec3 scale = Abs(s.transform->lossyScale());
    if (!(desc == s.desc) || !(scale == s.scale)) {
        auto shape = Shape(desc, scale);
        s.object->setCollisionShape(shape.get());
        s.shape = std::move(shape);
        s.desc = desc;
        s.scale = scale;
    }
    btTransform x = ColliderPose(c, s.desc);
    s.object->setWorldTransform(x);
    s.object->setInterpolationWorldTransform(x);
    world_->updateSingleAabb(s.object.get());
    if (!s.moving) {
        ++staticSyncs;
        Wake(s);
    }
    s.watch.Capture(*s.transform, nullptr);
}

// Statics sleep, so Bullet skips them against sleeping bodies; one that moved is woken for a
// step so its overlaps are looked at again.
void PhysicsImpl::Wake(ColliderState& s) {
    if (s.woken || !s.object) return;
    s.object->setActivationState(ACTIVE_TAG);
    s.woken = true;
    woken_.push_back(&s);
}

std::shared_ptr<btCollisionShape> PhysicsImpl::Shape(const ShapeDesc& d, Vec3 absScale) {
    ShapeKey k = MakeShapeKey(d, absScale);
    std::weak_ptr<btCollisionShape>& slot = shapes_[k];
    if (auto shared = slot.lock()) return shared;
    std::shared_ptr<btCollisionShape> made(BuildShape(k).release());
    slot = made;
    // Forget shapes nobody uses any more, now and then.
    if (shapes_.size() > 64 && shapes_.size() > 2 * colliders_.size())
        std::erase_if(shapes_, [](auto& e) { return e.second.expired(); });
    return made;
}

Rigidbody* PhysicsImpl::AttachedBody(const ColliderState& s) const {
    if (s.placed) return s.attached ? s.attached->rb : nullptr;
    Home h = FindHome(*s.collider);  // not in Bullet yet: where it will go
    return h.body ? h.body->rb : nullptr;
}

btCollisionObject* PhysicsImpl::ObjectOf(const ColliderState& s) const {
    if (!s.placed) return nullptr;
    if (s.part) return s.attached && s.attached->inWorld ? s.attached->body.get() : nullptr;
    return s.object.get();
}

ColliderState* PhysicsImpl::Resolve(const btCollisionObject* obj, int child) const {
    Owner* o = OwnerOf(obj);
    if (!o) return nullptr;
    if (!o->isBody) return static_cast<ColliderState*>(o);
    auto* b = static_cast<BodyState*>(o);
    if (b->parts.empty()) return nullptr;
    if (b->parts.size() == 1) return b->parts[0];
    if (child < 0 || static_cast<size_t>(child) >= b->parts.size()) return b->parts[0];
    return b->parts[static_cast<size_t>(child)];
}

// ---- Keeping Bullet in step ----

void PhysicsImpl::MarkShapeDirty(BodyState& b) {
    if (!b.shapeDirty) dirtyBodies_.push_back(&b);
    b.shapeDirty = true;
}

void PhysicsImpl::SyncBody(BodyState& b, bool forStep) {
    Rigidbody& rb = *b.rb;
    Transform& t = *b.transform;
    if (forStep && (rb.hasMovePosition_ || rb.hasMoveRotation_)) {
        if (rb.hasMovePosition_) t.SetPosition(rb.movePosition_);
        if (rb.hasMoveRotation_) t.SetRotation(rb.moveRotation_);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    if (b.shapeDirty) return;  // rebuilt from the pose it has now
    if (b.watch.Check(t, nullptr) == PoseWatch::Change::None) return;
    if (!(Abs(t.lossyScale()) == b.objScale)) {
        MarkShapeDirty(b);
        return;
    }
    Teleport(b);
    b.watch.Capture(t, nullptr);
}

void PhysicsImpl::Sync(bool forStep, float dt, size_t audit) {
    // A step, a change of who is where, or another physics world in the process (which may
    // take the moved list) looks at every body; a query between steps only at those on or
    // below a moved transform, so the many queries of a frame cost what moved, not what exists.
    const bool everyBody = forStep || topologyDirty_ || live_ > 1;
    if (topologyDirty_) {
        topologyDirty_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i) Rehome(*colliders_[i], false);
    }
    PlacePending();
    if (everyBody) {
        // The scans below touch every collider and body; fetching a few ahead hides the memory
        // latency that otherwise dominates them.
        constexpr size_t ahead = 8;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (i + ahead < bodies_.size()) __builtin_prefetch(bodies_[i + ahead]->transform);
            SyncBody(*bodies_[i], forStep);
        }
    }
    ++pass_;
    if (live_ > 1) {
        // Another physics world in the process may take the moved list: look at everything.
        Audit(kAuditAll);
    } else {
        Transform::TakeMoved(moved_);
        if (!everyBody && !bodyOnTransform_.empty())
            for (Transform* t : moved_)
                if (t) VisitMovedBodies(*t);
        if (!onTransform_.empty())
            for (Transform* t : moved_)
                if (t) VisitMoved(*t);
        Audit(audit);
    }
    if (everyBody) {
        for (auto& b : bodies_)
            if (b->shapeDirty) RebuildBody(*b);
    } else {
        // Bodies are only removed under a change of who is where, which takes the path above.
        for (size_t i = 0; i < dirtyBodies_.size(); ++i)
            if (dirtyBodies_[i]->shapeDirty) RebuildBody(*dirtyBodies_[i]);
    }
    dirtyBodies_.clear();
    if (forStep)
        for (auto& b : bodies_) ApplyBody(*b, dt);
    queryStale_ = false;
    syncedChanges_ = Transform::ChangeCount();
}

// The bodies on a moved transform and below it.
void PhysicsImpl::VisitMovedBodies(Transform& top) {
    std::vector<Transform*>& stack = visitStack_;
    stack.clear();
    stack.push_back(&top);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto it = bodyOnTransform_.find(t); it != bodyOnTransform_.end())
            SyncBody(*it->second, false);
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// The colliders on a moved transform and below it: their world poses changed with it.
void PhysicsImpl::VisitMoved(Transform& top) {
    std::vector<Transform*>& stack = visitStack_;
    stack.clear();
    stack.push_back(&top);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto it = onTransform_.find(t); it != onTransform_.end()) {
            for (ColliderState* s = it->second; s; s = s->nextOnTransform) {
                if (s->seen == pass_) continue;
                s->seen = pass_;
                Check(*s);
            }
        }
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// Colliders in turn, for what code wrote into their fields (nothing else tells).
void PhysicsImpl::Audit(size_t budget) {
    const size_t n = colliders_.size();
    if (n == 0 || budget == 0) return;
    const bool all = budget >= n;
    size_t count = all ? n : budget;
    size_t i = all ? 0 : auditNext_ % n;
    for (; count > 0; --count, i = i + 1 == n ? 0 : i + 1) {
        if (i + 8 < n) __builtin_prefetch(colliders_[i + 8]->collider);
        ColliderState& s = *colliders_[i];
        if (s.seen == pass_) continue;
        s.seen = pass_;
        Check(s);
    }
    auditNext_ = i;
}

void PhysicsImpl::Check(ColliderState& s) {
    Collider& c = *s.collider;
    ShapeDesc desc = c.physicsShape();
    if (!s.placed || desc.isTrigger != s.desc.isTrigger) {
        Rehome(s, true);
        return;
    }
    if (uint32_t bit = LayerBit(c.gameObject().layer); bit != s.layerBit) SetLayer(s, bit);
    if (s.part) {
        auto ch = s.watch.Check(*s.transform, s.attached->transform);
        if (ch == PoseWatch::Change::Reparented && Rehome(s, false)) return;
        if (ch != PoseWatch::Change::None || !(desc == s.desc)) MarkShapeDirty(*s.attached);
        return;
    }
    auto ch = s.watch.Check(*s.transform, nullptr);
    if (ch == PoseWatch::Change::Reparented && Rehome(s, false)) return;
    if (ch == PoseWatch::Change::None && desc == s.desc) return;
    UpdateLoose(s, desc);
}

void PhysicsImpl::RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = *b.transform;
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    btTransform obj = ObjectPose(t);
    btTransform inv = obj.inverse();
    b.layers = 0;
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderState& p = *b.parts[i];
        ShapeDesc d = p.collider->physicsShape();
        Vec3 sc = Abs(p.transform->lossyScale());
        if (!p.shape || !(d == p.desc) || !(sc == p.scale)) {
            p.shape = Shape(d, sc);
            p.desc = d;
            p.scale = sc;
        }
        p.local = inv * ColliderPose(*p.collider, d);
        p.layerBit = LayerBit(p.collider->gameObject().layer);
        b.layers |= p.layerBit;
        p.childIndex = static_cast<int>(i);
        p.watch.Capture(*p.transform, &t);
    }
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    b.offset.setIdentity();
    std::unique_ptr<btCompoundShape> compound;
    if (b.parts.empty()) {
        // Falls and turns, touches nothing: inertia of a unit cube.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = b.placeholder.get();
        inertia = btVector3(1, 1, 1) / 6;
    } else if (b.parts.size() == 1) {
        shape = b.parts[0]->shape.get();
        b.offset = b.parts[0]->local;
        shape->calculateLocalInertia(1, inertia);
    } else {
        float total = 0;
        btVector3 com(0, 0, 0);
        for (ColliderState* p : b.parts) {
            float v = ShapeVolume(*p->shape);
            total += v;
            com += p->local.getOrigin() * v;
        }
        com /= total;
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderState* p : b.parts) {
            btTransform child = p->local;
            child.setOrigin(child.getOrigin() - com);
            compound->addChildShape(child, p->shape.get());
            float w = ShapeVolume(*p->shape) / total;
            btVector3 ci;
            p->shape->calculateLocalInertia(w, ci);
            btVector3 d = child.getOrigin();
            inertia +=
                ci + w * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                   d.x() * d.x() + d.y() * d.y());
        }
        b.offset.setOrigin(com);
        shape = compound.get();
    }
    b.unitInertia = inertia;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shape, inertia);
        b.body = rigidPool_.Make(ci);
        b.body->setUserPointer(static_cast<Owner*>(&b));
        // Gravity is per body (useGravity); no gyroscopic term, as game code expects spins to hold.
        b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
        b.body->setSleepingThresholds(0.1f, 0.1f);
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);
    SetMass(b);
    btTransform frame = obj * b.offset;
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->updateInertiaTensor();
    world_->addRigidBody(b.body.get(), static_cast<int>(b.layers), BodyKind(b));
    b.inWorld = true;
    if (rb.isKinematic)
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    else
        b.body->activate(true);
    b.objScale = Abs(t.lossyScale());
    b.watch.Capture(t, nullptr);
    b.shapeDirty = false;
}

void PhysicsImpl::SetMass(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags();
    if (rb.isKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        float m = std::max(rb.mass, 1e-7f);
        body.setMassProps(m, b.unitInertia * m);
    }
    body.updateInertiaTensor();
    b.mass = rb.mass;
    b.isKinematic = rb.isKinematic;
}

void PhysicsImpl::Teleport(BodyState& b) {
    btTransform frame = ObjectPose(*b.transform) * b.offset;
    b.body->setWorldTransform(frame);
    b.body->updateInertiaTensor();
    // A kinematic body keeps its previous pose as the start of its move, so Bullet knows how
    // fast it went and pushes what it meets.
    if (!b.rb->isKinematic) {
        b.body->setInterpolationWorldTransform(frame);
        b.body->activate(true);
    }
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
}

void PhysicsImpl::ApplyBody(BodyState& b, float dt) {
    if (!b.inWorld) return;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.propsSet && (rb.isKinematic != b.isKinematic || rb.mass != b.mass)) {
        // Bullet wants a body out of the world while it changes kind or mass.
        world_->removeRigidBody(&body);
        SetMass(b);
        world_->addRigidBody(&body, static_cast<int>(b.layers), BodyKind(b));
        if (rb.isKinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            // A body let go by its mover starts from the velocities the component holds (rest,
            // unless the game set them), not from how fast its kinematic moves were.
            body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
            body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
        }
    }
    if (!b.propsSet || rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dt) {
        body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dt = dt;
    }
    Vec3 g = rb.useGravity && !rb.isKinematic ? Physics::gravity : Vec3{};
    if (!b.propsSet || !(g == b.gravity)) {
        body.setGravity(ToBt(g));
        b.gravity = g;
        body.activate(true);
    }
    if (!b.propsSet || rb.constraints != b.constraints) {
        using C = RigidbodyConstraints;
        body.setLinearFactor(
            Factors(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
        body.setAngularFactor(
            Factors(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
        b.constraints = rb.constraints;
    }
    b.propsSet = true;
    if (rb.isKinematic) {
        rb.hasPending_ = false;
        rb.dvPerSecond_ = rb.dv_ = rb.torque_ = rb.torqueImpulse_ = rb.dwPerSecond_ = rb.dw_ =
            Vec3{};
        return;
    }
    btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
    bool changed = false;
    if (!(rb.velocity == b.writtenVel)) {
        v = ToBt(rb.velocity) * body.getLinearFactor();
        changed = true;
    }
    if (!(rb.angularVelocity == b.writtenAngVel)) {
        w = ToBt(rb.angularVelocity) * body.getAngularFactor();
        changed = true;
    }
    if (rb.hasPending_) {
        v += ToBt(rb.dvPerSecond_ * dt + rb.dv_) * body.getLinearFactor();
        btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(rb.torque_ * dt + rb.torqueImpulse_) +
                       ToBt(rb.dwPerSecond_ * dt + rb.dw_);
        w += dw * body.getAngularFactor();
        rb.hasPending_ = false;
        rb.dvPerSecond_ = rb.dv_ = rb.torque_ = rb.torqueImpulse_ = rb.dwPerSecond_ = rb.dw_ =
            Vec3{};
        changed = true;
    }
    if (changed) {
        float wl = w.length();
        if (rb.maxAngularVelocity >= 0 && wl > rb.maxAngularVelocity)
            w *= rb.maxAngularVelocity / wl;
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        body.activate(true);
    }
    b.preVel = FromBt(v);
    b.preAngVel = FromBt(w);
}

void PhysicsImpl::WriteBack() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        if (!b.inWorld || rb.isKinematic) continue;
        btRigidBody& body = *b.body;
        if (body.isActive()) {
            btTransform obj = body.getWorldTransform() * b.offset.inverse();
            Transform& t = *b.transform;
            t.SetPosition(FromBt(obj.getOrigin()));
            t.SetRotation(FromBt(obj.getRotation()));
            b.watch.Capture(t, nullptr);
        }
        btVector3 w = body.getAngularVelocity();
        float wl = w.length();
        if (rb.maxAngularVelocity >= 0 && wl > rb.maxAngularVelocity) {
            w *= rb.maxAngularVelocity / wl;
            body.setAngularVelocity(w);
        }
        rb.velocity = b.writtenVel = FromBt(body.getLinearVelocity());
        rb.angularVelocity = b.writtenAngVel = FromBt(w);
    }
}

void PhysicsImpl::Step(float dt) {
    if (dt <= 0) return;
    Sync(true, dt, kAuditPerStep);
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    for (ColliderState* s : woken_) {
        if (s->object && !s->moving) s->object->setActivationState(ISLAND_SLEEPING);
        s->woken = false;
    }
    woken_.clear();
    FindContacts();
}

}  // namespace engine::detail
