#pragma once
// Engine-level scene pieces for the tests: physics bodies and a contact recorder, nav-mesh sources
// and agents, built in code.
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "support/World.h"

// Small physics worlds for the physics tests: one fixed step per frame, and a behaviour that
// writes down the trigger and collision messages it gets.

namespace phystest {

using namespace engine;

// One frame is one fixed step, so counts per frame are counts per step.
inline Application::Options OneStepPerFrame() {
    Application::Options o;
    o.frameTime = 0.02;
    return o;
}

class Contacts : public Behaviour {
  public:
    int enter = 0, stay = 0, exit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> log;  // "enter Other", "collision-exit Other" ...
    Vec3 enterRelativeVelocity;
    std::vector<Vec3> enterContacts;

    void OnTriggerEnter(Collider& o) { Note(enter, "enter", o); }
    void OnTriggerStay(Collider& o) { Note(stay, "stay", o); }
    void OnTriggerExit(Collider& o) { Note(exit, "exit", o); }
    void OnCollisionEnter(const Collision& c) {
        Note(collisionEnter, "collision-enter", *c.collider);
        enterRelativeVelocity = c.relativeVelocity;
        enterContacts = c.contacts;
    }
    void OnCollisionStay(const Collision& c) { Note(collisionStay, "collision-stay", *c.collider); }
    void OnCollisionExit(const Collision& c) { Note(collisionExit, "collision-exit", *c.collider); }

  private:
    void Note(int& n, const char* what, Collider& o) {
        ++n;
        log.push_back(std::string(what) + " " + o.gameObject().name);
    }
};

inline GameObject& Box(test::TestWorld& w, const std::string& name, Vec3 at,
                       Vec3 size = Vec3::one(), bool trigger = false, int layer = 0) {
    GameObject& g = w.Create(name);
    g.transform().SetLocalPosition(at);
    g.layer = layer;
    auto& b = g.Add<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return g;
}

inline GameObject& Ball(test::TestWorld& w, const std::string& name, Vec3 at, float radius = 0.5f,
                        bool trigger = false, int layer = 0) {
    GameObject& g = w.Create(name);
    g.transform().SetLocalPosition(at);
    g.layer = layer;
    auto& s = g.Add<SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return g;
}

// A floor whose top is at y = 0.
inline GameObject& Floor(test::TestWorld& w, float halfWidth = 20) {
    return Box(w, "Floor", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth});
}

}  // namespace phystest

// Nav meshes built from boxes in code, for the nav tests.

namespace navtest {

using engine::Vec3;

inline engine::NavMeshSource& Box(test::TestWorld& w, Vec3 center, Vec3 size, bool walkable = true,
                                  int area = 0) {
    auto& go = w.Create(walkable ? "Floor" : "Obstacle");
    go.transform().SetLocalPosition(center);
    auto& s = go.Add<engine::NavMeshSource>();
    s.size = size;
    s.walkable = walkable;
    s.area = area;
    return s;
}

// A floor over [x0,x1] x [z0,z1] whose top is at y = 0.
inline engine::NavMeshSource& Floor(test::TestWorld& w, float x0, float x1, float z0, float z1) {
    return Box(w, {(x0 + x1) / 2, -0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0});
}

// A 2 m tall obstacle standing on the floor over [x0,x1] x [z0,z1].
inline engine::NavMeshSource& Wall(test::TestWorld& w, float x0, float x1, float z0, float z1) {
    return Box(w, {(x0 + x1) / 2, 1, (z0 + z1) / 2}, {x1 - x0, 2, z1 - z0}, false);
}

inline engine::NavMeshAgent& Agent(test::TestWorld& w, Vec3 at) {
    auto& go = w.Create("Agent");
    go.transform().SetLocalPosition(at);
    return go.Add<engine::NavMeshAgent>();
}

inline float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Whether the straight segment a-b passes through the rectangle [x0,x1] x [z0,z1].
inline bool Crosses(Vec3 a, Vec3 b, float x0, float x1, float z0, float z1) {
    for (int i = 0; i <= 400; ++i) {
        Vec3 p = Vec3::Lerp(a, b, i / 400.f);
        if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return true;
    }
    return false;
}

}  // namespace navtest
