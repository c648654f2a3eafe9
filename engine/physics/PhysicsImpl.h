#pragma once
// Private to engine/physics: the Bullet side of the physics world.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletInclude.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
inline uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// What a broadphase proxy carries, so pair searches and queries decide on the proxy alone,
// without reaching the engine's objects. The group is the layer bit of the collider's object
// (for a body, of all its shapes' objects); the mask says what kind of object it is.
namespace kind {
constexpr int kAny = 1;      // set on every proxy
constexpr int kStatic = 2;   // a collider that rides on no body or controller
constexpr int kTrigger = 4;  // a trigger volume
constexpr int kNoPairs = 8;  // a body without colliders: falls, touches nothing
}  // namespace kind

// Objects of one kind carved out of large blocks, so Bullet's per-step passes over its objects
// walk memory in order instead of hopping between the engine's allocations.
template <class T>
class Pool {
  public:
    struct Deleter {
        Pool* pool = nullptr;
        void operator()(T* p) const {
            if (pool) pool->Free(p);
        }
    };
    using Ptr = std::unique_ptr<T, Deleter>;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    template <class... A>
    Ptr Make(A&&... args) {
        void* slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            if (chunks_.empty() || used_ == kChunk) {
                chunks_.push_back(std::make_unique<Chunk>());
                used_ = 0;
            }
            slot = &chunks_.back()->slots[used_++];
        }
        return Ptr(new (slot) T(std::forward<A>(args)...), Deleter{this});
    }

  private:
    void Free(T* p) {
        p->~T();
        free_.push_back(p);
    }
    static constexpr size_t kChunk = 256;
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct Chunk {
        Slot slots[kChunk];
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    size_t used_ = 0;
    std::vector<void*> free_;
};

// The Bullet dimensions of a shape: equal keys make the same shape, which is then shared.
struct ShapeKey {
    ShapeDesc::Kind kind = ShapeDesc::Kind::Box;
    uint8_t axis = 1;
    float a = 0, b = 0, c = 0;  // box half extents, or radius and cylinder height
    float inflate = 0;
    bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
    size_t operator()(const ShapeKey& k) const;
};
ShapeKey MakeShapeKey(const ShapeDesc& d, Vec3 absScale, float inflate = 0);
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& k);
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d, Vec3 absScale, float inflate = 0);
btTransform ColliderPose(const Collider& c, const ShapeDesc& d);
btTransform ObjectPose(const Transform& t);
float ShapeVolume(const btCollisionShape& s);

// The transforms from one up to (not including) `stop`, as last sent to Bullet. Comparing the
// local values is cheaper than deriving world poses, and tells a move from a change of parent.
class PoseWatch {
  public:
    enum class Change { None, Moved, Reparented };
    Change Check(const Transform& t, const Transform* stop) const;
    void Capture(const Transform& t, const Transform* stop);

  private:
    struct Link {
        const Transform* t = nullptr;
        Vec3 p;
        Quat r;
        Vec3 s;
    };
    static constexpr size_t kInline = 3;
    const Link& at(size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    uint32_t n_ = 0;
    bool valid_ = false;
    Link inline_[kInline];
    std::vector<Link> more_;
};

// What a Bullet object's user pointer leads to.
struct Owner {
    bool isBody = false;
    // Shapes of one actor (a body and what rides on it, a controller and what it carries) never
    // report each other.
    const Owner* actor = this;
};

inline Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<Owner*>(o->getUserPointer()) : nullptr;
}

struct BodyState;

struct ColliderState : Owner {
    // What the per-step scan and contact pass read, together.
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, kept at hand
    BodyState* attached = nullptr;   // the body it rides on (as part of its shape, or as a trigger)
    uint32_t id = 0;                 // the collider's physics id
    bool part = false;               // in the body's shape
    bool moving = false;             // rides on a body or a controller, or is a controller
    bool placed = false;             // in Bullet (its own object, or in its body's shape)
    bool woken = false;              // a static made active for the next step
    bool inArray = false;            // in Bullet's object list (moving); statics are only
                                     // in the broadphase, so Bullet's step never walks them
    uint32_t layerBit = 0;           // its object's layer, as the proxy carries it
    uint32_t seen = 0;               // the sync pass that last looked at it
    int32_t pendingSlot = -1;        // its place in the list of those waiting to be placed
    ShapeDesc desc;
    PoseWatch watch;
    // The rest.
    PhysicsImpl* impl = nullptr;
    CharacterController* controller = nullptr;
    const Owner* mover = nullptr;  // the body or controller it moves with
    size_t index = 0;
    ColliderState* nextOnTransform = nullptr;  // other colliders of the same object
    int childIndex = -1;
    int pairs = 0;
    Vec3 scale;
    std::shared_ptr<btCollisionShape> shape;
    Pool<btCollisionObject>::Ptr object;  // its own Bullet object, when not part of a body
    btTransform local;                    // a part's pose in its body's object frame
    // A controller's sweep shape, grown by the skin width.
    std::unique_ptr<btCollisionShape> sweepShape;
    ShapeDesc sweepDesc;
    Vec3 sweepScale;
    float sweepSkin = -1;
};

struct BodyState : Owner {
    PhysicsImpl* impl = nullptr;
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;
    Pool<btRigidBody>::Ptr body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body without colliders
    std::vector<ColliderState*> parts;
    int looseRiders = 0;    // own-object colliders (triggers) riding on this body
    btTransform offset;     // the Bullet body frame in the object's frame
    btVector3 unitInertia;  // per unit of mass
    PoseWatch watch;
    Vec3 objScale;
    uint32_t layers = 0;  // the layer bits of its shapes' objects, as its proxy carries them
    bool shapeDirty = true;
    bool inWorld = false;
    // What was last given to Bullet, to notice edits of the component's fields.
    bool propsSet = false;
    float mass = 0, drag = 0, angularDrag = 0, dt = 0;
    bool useGravity = true, isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vec3 gravity;
    Vec3 writtenVel, writtenAngVel;
    // Velocities at the start of the last step, for the relative velocity of new contacts.
    Vec3 preVel, preAngVel;
};

// Pair key to index in the pair list, looked up for every touching pair every step: open
// addressing keeps each look-up to one run of adjacent slots.
class PairIndex {
  public:
    uint32_t* Find(uint64_t key);
    void Insert(uint64_t key, uint32_t value);
    void Erase(uint64_t key);
    void Clear();

  private:
    struct Slot {
        uint64_t key = 0;  // 0: empty (pair keys never are)
        uint32_t value = 0;
    };
    static size_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }
    void Grow();
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// Filters of queries and sweeps.
struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    const Owner* skipActor = nullptr;     // a controller does not hit itself or what it carries
    const Collider* ignoresOf = nullptr;  // honour IgnoreCollision pairs with this collider
    bool Accept(const PhysicsImpl& impl, const ColliderState& s) const;
};

class PhysicsImpl {
  public:
    PhysicsImpl();
    ~PhysicsImpl();

    void Add(Collider& c);
    void Remove(Collider& c, bool notify);
    void AddBody(Rigidbody& rb);
    // Torn down: its object is being freed with its world, whose objects above it may be gone.
    void RemoveBody(Rigidbody& rb, bool tornDown = false);

    // Brings Bullet up to the colliders that are new, moved (the transforms' moved list, with
    // what hangs below them) or moving, and the bodies; then looks at the fields of up to
    // `audit` further colliders in turn (shape, trigger and layer edits by code).
    void Sync(bool forStep, float dt, size_t audit);
    static constexpr size_t kAuditAll = static_cast<size_t>(-1);
    // Colliders audited per step: all of a small world, a slice of a large one.
    static constexpr size_t kAuditPerStep = 2048;
    // Before a query: only when something may have changed since the last one (a transform
    // anywhere, a collider or body added or removed); no audit.
    void SyncForQuery() {
        if (!queryStale_ && !topologyDirty_ && Transform::ChangeCount() == syncedChanges_) return;
        Sync(false, 0, 0);
    }
    // Places the colliders switched on since the last placement, all together; the statics go
    // straight to the broadphase's set of resting objects. Called when a scene is adopted and
    // before every sync.
    void PlacePending();
    void Step(float dt);

    bool Raycast(const Ray& ray, float maxDistance, const QueryFilter& f, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, const QueryFilter& f);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, const QueryFilter& f,
                    RaycastHit& hit);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose,
                                   const QueryFilter& f);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool Ignored(const Collider& a, const Collider& b) const;
    CollisionFlags Move(CharacterController& cc, Vec3 motion);

    // The collider behind a Bullet object and, for a body of several shapes, a child index.
    ColliderState* Resolve(const btCollisionObject* obj, int child) const;
    bool IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b) const;
    bool hasIgnores() const { return !ignored_.empty(); }
    Rigidbody* AttachedBody(const ColliderState& s) const;
    size_t bodyCount() const { return bodies_.size(); }

    std::vector<Collider*> colliderList;
    uint64_t staticSyncs = 0;
    size_t touchingPairs = 0;

  private:
    struct Pair {
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        Ref<Collider> refA, refB;
        uint64_t key = 0;
        uint32_t stamp = 0;
        bool trigger = false;
        uint8_t told = 0;  // sides told of the enter: 0, 1 (a), 2 (both)
        bool dead = false;
        // Which sides have a stay handler (bit 0: a's, bit 1: b's), as found at `heard`.
        uint8_t stayHeard = 0;
        uint64_t heard = ~0ull;
        Vec3 relVel;  // b's velocity minus a's
        std::vector<Vec3> contacts;
    };
    // An exit owed when a collider goes away.
    struct Exit {
        Ref<Collider> a, b;
        bool trigger = false;
        bool onlyA = false;  // b never heard of the enter
    };
    struct Home {
        BodyState* body = nullptr;
        const Owner* mover = nullptr;
    };

    Home FindHome(const Collider& c) const;
    void Attach(ColliderState& s);
    void Detach(ColliderState& s);
    bool Rehome(ColliderState& s, bool force);
    void PlaceLoose(ColliderState& s);
    void Unplace(ColliderState& s);  // its own object out of Bullet
    void Check(ColliderState& s);    // one collider against what Bullet has of it
    void VisitMoved(Transform& t);
    void VisitMovedBodies(Transform& t);
    void SyncBody(BodyState& b, bool forStep);
    void MarkShapeDirty(BodyState& b);
    void Audit(size_t budget);
    void SetLayer(ColliderState& s, uint32_t bit);
    static int KindOf(const ColliderState& s);
    static int BodyKind(const BodyState& b) {
        return kind::kAny | (b.parts.empty() ? kind::kNoPairs : 0);
    }
    void UpdateLoose(ColliderState& s, const ShapeDesc& desc);
    void Wake(ColliderState& s);
    void RebuildBody(BodyState& b);
    void SetMass(BodyState& b);
    void ApplyBody(BodyState& b, float dt);
    void Teleport(BodyState& b);
    void WriteBack();
    void FindContacts();
    // The exits of `removed`'s pairs; its own side hears them even on an inactive object.
    void SendExits(const std::vector<Exit>& exits, const Collider* removed);
    void Tell(Collider& self, Collider& other, int kind, bool trigger, Vec3 relVel,
              const std::vector<Vec3>& contacts, bool evenInactive = false);
    void Touch(ColliderState& a, ColliderState& b, bool trigger, const btPersistentManifold& m);
    void Kill(Pair& p);
    // The sides of `p` whose objects handle its stay message; looked up again only after a
    // component was attached somewhere or a collider changed home.
    uint8_t StayHeard(Pair& p);
    static bool HearsStay(const ColliderState& s, bool trigger);
    std::vector<Exit> DropPairs(ColliderState& s);
    // A collider's velocity at a point, as it was at the start of the last step.
    Vec3 PointVelocity(const ColliderState& s, Vec3 point) const;
    float Reach(Vec3 origin, float maxDistance) const;
    // The ray against Bullet as it is now: the closest hit, or every collider hit into `all`.
    bool RayTest(Vec3 origin, Vec3 dir, float length, const QueryFilter& f, RaycastHit& hit,
                 std::vector<RaycastHit>* all);
    static uint64_t Key(uint32_t a, uint32_t b, bool trigger);
    static uint32_t IdOf(Collider& c);
    btCollisionObject* ObjectOf(const ColliderState& s) const;

    // Controller moves.
    struct SweepHit {
        float fraction = 1;
        Vec3 normal;
        Vec3 point;
        ColliderState* s = nullptr;
    };
    bool Sweep(btConvexShape& shape, Vec3 from, Vec3 to, const QueryFilter& f, SweepHit& hit);
    Vec3 Slide(btConvexShape& shape, Vec3 pos, Vec3 motion, const QueryFilter& f, float cosLimit,
               CollisionFlags& flags);
    bool StepUp(btConvexShape& shape, Vec3 start, Vec3 motion, const QueryFilter& f, float cosLimit,
                float stepOffset, float footBelow, Vec3& end, CollisionFlags& flags);
    bool WalkableUnder(Vec3 point, Vec3 axis, const QueryFilter& f, float cosLimit);

    std::shared_ptr<btCollisionShape> Shape(const ShapeDesc& d, Vec3 absScale);

    class Dispatcher;
    class PairFilter;
    // Declared first, so they go last.
    Pool<ColliderState> statePool_;
    Pool<BodyState> bodyPool_;
    Pool<btCollisionObject> objectPool_;
    Pool<btRigidBody> rigidPool_;
    std::unordered_map<ShapeKey, std::weak_ptr<btCollisionShape>, ShapeKeyHash> shapes_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Pool<ColliderState>::Ptr> colliders_;
    std::vector<Pool<BodyState>::Ptr> bodies_;
    size_t controllers_ = 0;
    bool topologyDirty_ = false;
    bool queryStale_ = true;
    uint64_t syncedChanges_ = 0;
    std::vector<ColliderState*> woken_;
    std::vector<ColliderState*> pending_;  // switched on, not yet in Bullet
    std::vector<btBroadphaseProxy*> settle_;
    std::unordered_map<const Transform*, ColliderState*> onTransform_;
    std::unordered_map<const Transform*, BodyState*> bodyOnTransform_;
    std::vector<BodyState*> dirtyBodies_;  // shapes to rebuild, as marked since the last sync
    std::vector<Transform*> moved_;
    std::vector<Transform*> visitStack_;
    uint32_t pass_ = 0;
    size_t auditNext_ = 0;
    static inline int live_ = 0;  // physics worlds alive: the moved list serves only one

    std::vector<Pair> pairs_;
    PairIndex pairIndex_;
    size_t deadPairs_ = 0;
    uint32_t stamp_ = 0;
    uint64_t homes_ = 0;  // colliders placed or moved to another body so far
    std::unordered_set<uint64_t> ignored_;
};

}  // namespace engine::detail
