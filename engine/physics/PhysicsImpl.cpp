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
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // Called for every overlap the broadphase sees, most of them a body in a static volume:
        // only look at the objects when it can matter.
        const bool withStatic =
            (p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kStaticGroup;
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
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsImpl::~PhysicsImpl() {
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->state_ = nullptr;
    }
    for (auto& s : colliders_) {
        if (s->placed && !s->part) world_->removeCollisionObject(s->object.get());
        s->collider->state_ = nullptr;
    }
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
    s->id = c.physicsId_;
    s->controller = dynamic_cast<CharacterController*>(&c);
    s->index = colliders_.size();
    c.state_ = s.get();
    colliderList.push_back(&c);
    colliders_.push_back(std::move(s));
    if (c.state_->controller) {
        // Colliders below a controller now move with it.
        ++controllers_;
        topologyDirty_ = true;
    }
    // Placed in Bullet at the next query or step: a scene's colliders go in together, after
    // their fields are set, and Bullet's own records of them end up side by side in memory.
}

void PhysicsImpl::Remove(Collider& c, bool notify) {
    ColliderState* s = c.state_;
    if (!s) return;
    queryStale_ = true;
    Detach(*s);
    std::vector<Exit> exits = DropPairs(*s);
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
    b->index = bodies_.size();
    rb.state_ = b.get();
    bodies_.push_back(std::move(b));
    topologyDirty_ = true;
}

void PhysicsImpl::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    queryStale_ = true;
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
    Collider& c = *s.collider;
    c.transform().MarkFeedsPhysics();  // its moves (and its parents') now matter to queries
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
        h.body->shapeDirty = true;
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
        b->shapeDirty = true;
        if (b->inWorld) {
            world_->removeRigidBody(b->body.get());
            b->inWorld = false;
        }
    } else {
        world_->removeCollisionObject(s.object.get());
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
    world_->addCollisionObject(&o, s.moving ? kMovingGroup : kStaticGroup,
                               s.moving ? kAllMask : kStaticMask);
    // A new static still meets the sleeping bodies already inside it.
    if (!s.moving) Wake(s);
    s.watch.Capture(*s.transform, nullptr);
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

void PhysicsImpl::Sync(bool forStep, float dt) {
    if (topologyDirty_) {
        topologyDirty_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i) Rehome(*colliders_[i], false);
    }
    // The scans below touch every collider and body; fetching a few ahead hides the memory
    // latency that otherwise dominates them.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + ahead < bodies_.size()) __builtin_prefetch(bodies_[i + ahead]->transform);
        BodyState& b = *bodies_[i];
        Rigidbody& rb = *b.rb;
        Transform& t = *b.transform;
        if (forStep && (rb.hasMovePosition_ || rb.hasMoveRotation_)) {
            if (rb.hasMovePosition_) t.SetPosition(rb.movePosition_);
            if (rb.hasMoveRotation_) t.SetRotation(rb.moveRotation_);
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        }
        if (b.shapeDirty) continue;  // rebuilt below from the pose it has now
        if (b.watch.Check(t, nullptr) == PoseWatch::Change::None) continue;
        if (!(Abs(t.lossyScale()) == b.objScale)) {
            b.shapeDirty = true;
            continue;
        }
        Teleport(b);
        b.watch.Capture(t, nullptr);
    }
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * ahead < n) {
            const char* later = reinterpret_cast<const char*>(colliders_[i + 2 * ahead].get());
            __builtin_prefetch(later);
            __builtin_prefetch(later + 64);
            __builtin_prefetch(later + 128);
        }
        if (i + ahead < n) {
            const ColliderState* next = colliders_[i + ahead].get();
            __builtin_prefetch(next->collider);
            __builtin_prefetch(next->transform);
        }
        ColliderState& s = *colliders_[i];
        Collider& c = *s.collider;
        ShapeDesc desc = c.physicsShape();
        if (!s.placed || desc.isTrigger != s.desc.isTrigger) {
            Rehome(s, true);
            continue;
        }
        if (s.part) {
            auto ch = s.watch.Check(*s.transform, s.attached->transform);
            if (ch == PoseWatch::Change::Reparented && Rehome(s, false)) continue;
            if (ch != PoseWatch::Change::None || !(desc == s.desc)) s.attached->shapeDirty = true;
            continue;
        }
        auto ch = s.watch.Check(*s.transform, nullptr);
        if (ch == PoseWatch::Change::Reparented && Rehome(s, false)) continue;
        if (ch == PoseWatch::Change::None && desc == s.desc) continue;
        UpdateLoose(s, desc);
    }
    for (auto& b : bodies_)
        if (b->shapeDirty) RebuildBody(*b);
    if (forStep)
        for (auto& b : bodies_) ApplyBody(*b, dt);
    queryStale_ = false;
    syncedChanges_ = Transform::PhysicsChangeCount();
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
    world_->addRigidBody(b.body.get(), kMovingGroup, b.parts.empty() ? 0 : kAllMask);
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
        world_->addRigidBody(&body, kMovingGroup, b.parts.empty() ? 0 : kAllMask);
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
    Sync(true, dt);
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
