// One fixed step of 1,000 moving bodies among 5,000 static trigger volumes, with the engine's
// trigger messages, against Bullet's own step and a read of the touching pairs on the same scene.
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/physics/BulletInclude.h"

namespace bench {

// Builds one scene twice, once straight on Bullet and once through the engine, and times a fixed
// step of each. Both benchmarks read their start positions and speeds from the same static layout,
// so their pairs_per_step counters describe like scenes. Each loop steps the world, reverses the
// bodies every kTurnEvery steps and adds up the touching pairs. A run that saw no touching pair,
// or on the engine side no trigger message, is reported as an error instead of a time.
constexpr int kTriggersX = 100, kTriggersZ = 50, kBodies = 1000;
// The gap between Bullet's unit boxes is 1.6 - 1 = 0.6, just a body's diameter, so a body leaves
// one box along x about as it reaches the next.
constexpr float kSpacing = 1.6f, kRadius = 0.3f, kStep = 0.02f;
// The fastest body covers at most 3 * 0.02 * 100 = 6 units between reversals, less than the margin
// of 10 that the start positions leave at the low x edge.
constexpr int kTurnEvery = 100;  // steps between reversals, so the bodies stay in the field

struct Layout {
    std::vector<btVector3> triggers, bodies;
    std::vector<float> speeds;
    Layout() {
        for (int x = 0; x < kTriggersX; ++x)
            for (int z = 0; z < kTriggersZ; ++z)
                triggers.emplace_back(x * kSpacing, 0, z * kSpacing);
        // The fixed seed gives the same sequence on each run, so timings can be compared between
        // runs.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(10, (kTriggersX - 10) * kSpacing),
            pz(0, kTriggersZ * kSpacing), speed(1, 3);
        for (int i = 0; i < kBodies; ++i) {
            bodies.emplace_back(px(rng), 0, pz(rng));
            // Even bodies start towards negative x and odd ones towards positive x, at 1 to 3
            // units a second.
            speeds.push_back((i % 2 ? 1 : -1) * speed(rng));
        }
    }
};
static const Layout& TheLayout() {
    static Layout l;
    return l;
}

struct TriggerCounter : engine::Behaviour {
    uint64_t messages = 0;
    void OnTriggerEnter(engine::Collider&) { ++messages; }
    void OnTriggerStay(engine::Collider&) { ++messages; }
    void OnTriggerExit(engine::Collider&) { ++messages; }
};

static void BM_Physics_BulletStep(benchmark::State& state) {
    const Layout& l = TheLayout();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    // Bullet then refreshes the bounding boxes of active objects only, so the 5,000 sleeping
    // triggers cost nothing in that pass.
    world.setForceUpdateAllAabbs(false);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    for (const btVector3& p : l.triggers) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        btTransform x;
        x.setIdentity();
        x.setOrigin(p);
        // The transform has to be set before the object is added, since its broadphase box is
        // computed then and a sleeping object's box is not refreshed later.
        o->setWorldTransform(x);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(ISLAND_SLEEPING);
        // The mask leaves out the static group, so triggers are never paired with each other.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        triggers.push_back(std::move(o));
    }
    std::vector<std::unique_ptr<btSphereShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (size_t i = 0; i < l.bodies.size(); ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(kRadius));
        btVector3 inertia;
        // For a solid sphere this gives 0.4 * 1 * 0.3 * 0.3 = 0.036 on each axis.
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shapes.back().get(), inertia);
        auto b = std::make_unique<btRigidBody>(ci);
        btTransform x;
        x.setIdentity();
        x.setOrigin(l.bodies[i]);
        b->setWorldTransform(x);
        // Start speeds are at least 1, ten times this threshold, so moving bodies do not fall
        // asleep.
        b->setSleepingThresholds(0.1f, 0.1f);
        b->setLinearVelocity(btVector3(l.speeds[i], 0, 0));
        world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Adding a body to the world overwrites its gravity, so this has to come afterwards.
        b->setGravity(btVector3(0, 0, 0));
        bodies.push_back(std::move(b));
    }
    uint64_t touching = 0;
    int step = 0;
    for (auto _ : state) {
        if (++step % kTurnEvery == 0)
            for (auto& b : bodies) b->setLinearVelocity(-b->getLinearVelocity());
        // With zero substeps Bullet advances once by exactly the time passed in, without
        // accumulating or interpolating.
        world.stepSimulation(kStep, 0, kStep);
        // The pair update a game would need at least: which pairs are touching now.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold may hold no points, or points still a small distance apart. One point at
            // zero distance or less makes the pair touch, and the break counts the pair once
            // however many points it has.
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0) {
                    ++touching;
                    break;
                }
        }
    }
    // The world is declared earlier and so destroyed later than these objects. They must leave it
    // first, or its destructor would walk dead pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& t : triggers) world.removeCollisionObject(t.get());
    if (touching == 0) state.SkipWithError("no body touched a trigger");
    state.counters["pairs_per_step"] =
        static_cast<double>(touching) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_BulletStep)->Apply(Configure);

static void BM_Physics_Step(benchmark::State& state) {
    const Layout& l = TheLayout();
    engine::Application app;
    engine::Physics::gravity = {};
    for (const btVector3& p : l.triggers) {
        engine::GameObject& g = app.world().Create("Trigger");
        g.transform().SetLocalPosition({p.x(), p.y(), p.z()});
        g.Add<engine::BoxCollider>().isTrigger = true;
    }
    std::vector<engine::Rigidbody*> bodies;
    std::vector<TriggerCounter*> counters;
    for (size_t i = 0; i < l.bodies.size(); ++i) {
        engine::GameObject& g = app.world().Create("Body");
        g.transform().SetLocalPosition({l.bodies[i].x(), l.bodies[i].y(), l.bodies[i].z()});
        g.Add<engine::SphereCollider>().radius = kRadius;
        auto& rb = g.Add<engine::Rigidbody>();
        rb.useGravity = false;
        rb.velocity = {l.speeds[i], 0, 0};
        // The loop writes through these pointers, so the components must stay at their addresses
        // while further objects are created.
        bodies.push_back(&rb);
        counters.push_back(&g.Add<TriggerCounter>());
    }
    engine::PhysicsWorld& physics = app.Get<engine::PhysicsWorld>();
    physics.FixedStep(kStep);  // the first step builds the bodies
    uint64_t touching = 0;
    int step = 0;
    for (auto _ : state) {
        if (++step % kTurnEvery == 0)
            for (auto* rb : bodies) rb->velocity = rb->velocity * -1.f;
        physics.FixedStep(kStep);
        touching += physics.stats().touchingPairs;
    }
    uint64_t messages = 0;
    for (auto* c : counters) messages += c->messages;
    if (messages == 0) state.SkipWithError("no trigger message was sent");
    state.counters["pairs_per_step"] =
        static_cast<double>(touching) / static_cast<double>(state.iterations());
    state.counters["messages_per_step"] =
        static_cast<double>(messages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_Step)->Apply(Configure);

}  // namespace bench
