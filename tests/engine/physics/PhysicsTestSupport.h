#pragma once
// Small physics worlds for the physics tests: one fixed step per frame, and a behaviour that
// writes down the trigger and collision messages it gets.
#include <string>
#include <vector>

#include "support/TestWorld.h"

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
