#pragma once
// A door built in code: a hinge carrying the legacy animation and the door's audio source, a
// leaf with its collider a quarter turn away when open, three interaction handles, a portal,
// and the open and close clips (1 s each) and sounds.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "game/doors/DoorFamily.h"
#include "support/Game.h"
#include "support/Scenes.h"

namespace doortest {

using namespace engine;

inline AnimationClip& AddAnimation(test::TestWorld& w, const std::string& entry) {
    auto j = nlohmann::json::parse(entry);
    auto c = AnimationClip::FromJson(j);
    c->name = j.at("name").get<std::string>();
    AnimationClip& ref = *c;
    w.app().Get<AssetDatabase>().Add("animations", std::move(c));
    return ref;
}

inline Application::Options Rig() {
    test::RegisterGameClasses();
    return phystest::OneStepPerFrame();  // 50 frames a second, one physics step each
}

struct DoorWorld {
    test::TestWorld w{Rig()};
    AnimationClip& open = AddAnimation(
        w,
        R"({"name":"open","length":1,"curves":[{"property":"localRotation.y","keys":[[0,0],[1,90]]}]})");
    AnimationClip& close = AddAnimation(
        w,
        R"({"name":"close","length":1,"curves":[{"property":"localRotation.y","keys":[[0,90],[1,0]]}]})");
    AudioClip& creak = test::AddClip(w.app(), "creak");
    AudioClip& slam = test::AddClip(w.app(), "slam");
    GameObject& hinge = w.Create("Hinge");
    GameObject& leaf = w.Create("Leaf");
    GameObject& handle = phystest::Box(w, "Handle", {6, 1, 0});
    GameObject& handle1 = phystest::Box(w, "Handle1", {8, 1, 0});
    GameObject& handle2 = phystest::Box(w, "Handle2", {10, 1, 0});
    OcclusionPortal& portal = w.Create("Portal").Add<OcclusionPortal>();

    DoorWorld() {
        leaf.transform().SetParent(&hinge.transform());
        leaf.transform().SetLocalPosition({0.5f, 1, 0});
        leaf.Add<BoxCollider>().size = {1, 2, 0.1f};
        auto& an = hinge.Add<Animation>();
        an.playAutomatically = false;
        hinge.Add<AudioSource>().playOnAwake = false;
        portal.open = false;
    }

    // Links every field of the family, described or not.
    void Link(game::DoorFields& d) {
        d.DoorAnimationRoot = &hinge;
        d.DoorOFFpicap = &handle;
        d.DoorOFFpicap1 = &handle1;
        d.DoorOFFpicap2 = &handle2;
        d.DoorOpen = &open;
        d.DoorClose = &close;
        d.openSound = &creak;
        d.closeSound = &slam;
        d.openvolum = 0.5f;
        d.closevolum = 0.75f;
        d.OccluBox = &portal;
    }

    // A ray through the doorway, along the closed leaf's face.
    static bool Blocked() {
        RaycastHit hit;
        return Physics::Raycast(Vec3{0.5f, 1, -5}, Vec3{0, 0, 1}, hit, 10, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore);
    }
    bool HandleOn(GameObject& h) { return h.GetComponent<Collider>()->enabled(); }
    int Played(const char* kind, const std::string& detail) {
        int n = 0;
        for (auto& e : w.trace().OfKind(kind)) n += e.detail == detail;
        return n;
    }
    void RunFor(double s) { w.RunFor(s); }
};

}  // namespace doortest
