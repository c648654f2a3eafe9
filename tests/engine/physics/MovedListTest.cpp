// Physics keeps in step only the transforms with a collider or a body on them or below them:
// the others move without being recorded. Whatever changes who feeds physics (a collider added,
// switched off, removed, an object reparented or destroyed), the next query sees every box where
// it now is.
#include <gtest/gtest.h>

#include <functional>

#include "support/Scenes.h"

using namespace engine;

namespace {

// A ray from the origin along +z; boxes on it are unit cubes, so one at z is hit at z - 0.5.
float Distance() {
    RaycastHit hit;
    return Physics::Raycast(Vec3{}, Vec3{0, 0, 1}, hit) ? hit.distance : -1.f;
}

GameObject& Child(test::TestWorld& w, const char* name, Transform& parent, Vec3 local) {
    GameObject& g = w.Create(name);
    g.transform().SetParent(&parent, false);
    g.transform().SetLocalPosition(local);
    return g;
}

BoxCollider& AddBox(GameObject& g) {
    return g.Add<BoxCollider>();
}

// Some frames of a parent with nothing of its own turning and sliding, with queries between.
void Wander(Transform& t, int frames) {
    for (int i = 0; i < frames; ++i) {
        t.Rotate({0, 3, 0});
        t.Rotate({0, -3, 0});
        t.SetLocalPosition(t.localPosition() + Vec3{0.1f, 0, 0});
        t.SetLocalPosition(t.localPosition() - Vec3{0.1f, 0, 0});
        Distance();
    }
}

}  // namespace

// Each case leaves `mover` and the box it carries on the ray, the box's near face at `before`;
// moving `mover` 2 m along the ray must show up in the very next query.
TEST(MovedList, AQueryRightAfterAMoveSeesTheBoxWhereverWhoFeedsPhysicsChanged) {
    struct Scene {
        test::TestWorld w;
        GameObject& holder;
        Scene() : holder(w.Create("Holder")) {}
    };
    struct Case {
        const char* name;
        std::function<Transform*(Scene&)> build;  // returns the transform to move
        float before;
    };
    const Case cases[] = {
        {"a parent whose child has the collider",
         [](Scene& s) {
             AddBox(Child(s.w, "Box", s.holder.transform(), {0, 0, 5}));
             return &s.holder.transform();
         },
         4.5f},
        {"a grandparent of the collider",
         [](Scene& s) {
             GameObject& mid = Child(s.w, "Mid", s.holder.transform(), {0, 0, 1});
             AddBox(Child(s.w, "Box", mid.transform(), {0, 0, 4}));
             return &s.holder.transform();
         },
         4.5f},
        {"a collider added under a transform after it moved",
         [](Scene& s) {
             Wander(s.holder.transform(), 3);
             s.holder.transform().SetLocalPosition({0, 0, 2});
             EXPECT_EQ(Distance(), -1.f);  // synced with nothing to see
             AddBox(Child(s.w, "Box", s.holder.transform(), {0, 0, 3}));
             return &s.holder.transform();
         },
         4.5f},
        {"a collider reparented under a parent that kept moving",
         [](Scene& s) {
             GameObject& box = phystest::Box(s.w, "Box", {0, 0, 5});
             EXPECT_NEAR(Distance(), 4.5f, 1e-3);
             Wander(s.holder.transform(), 3);
             box.transform().SetParent(&s.holder.transform());  // stays where it is
             return &s.holder.transform();
         },
         4.5f},
        {"a collider reparented under a moving parent, taking its local pose",
         [](Scene& s) {
             s.holder.transform().SetLocalPosition({0, 0, 1});
             GameObject& box = phystest::Box(s.w, "Box", {0, 0, 5});
             EXPECT_NEAR(Distance(), 4.5f, 1e-3);
             box.transform().SetParent(&s.holder.transform(), false);  // now at z = 6
             return &s.holder.transform();
         },
         5.5f},
        {"a collider switched off while its parent moved, then on again",
         [](Scene& s) {
             BoxCollider& c = AddBox(Child(s.w, "Box", s.holder.transform(), {0, 0, 5}));
             EXPECT_NEAR(Distance(), 4.5f, 1e-3);
             c.SetEnabled(false);
             s.holder.transform().SetLocalPosition({0, 0, 1});
             EXPECT_EQ(Distance(), -1.f);
             c.SetEnabled(true);
             return &s.holder.transform();
         },
         5.5f},
        {"a collider removed, a sibling behind it keeps the parent recorded",
         [](Scene& s) {
             GameObject& front = Child(s.w, "Front", s.holder.transform(), {0, 0, 3});
             AddBox(front);
             AddBox(Child(s.w, "Back", s.holder.transform(), {0, 0, 6}));
             EXPECT_NEAR(Distance(), 2.5f, 1e-3);
             s.w.world().Destroy(*front.GetComponent<BoxCollider>());
             s.w.Tick();
             return &s.holder.transform();
         },
         5.5f},
        {"an object with a collider destroyed, a sibling behind it keeps the parent recorded",
         [](Scene& s) {
             GameObject& front = Child(s.w, "Front", s.holder.transform(), {0, 0, 3});
             AddBox(front);
             AddBox(Child(s.w, "Back", s.holder.transform(), {0, 0, 6}));
             EXPECT_NEAR(Distance(), 2.5f, 1e-3);
             s.w.world().DestroyImmediate(front);
             return &s.holder.transform();
         },
         5.5f},
        {"a parent of a body, no step between",
         [](Scene& s) {
             GameObject& box = Child(s.w, "Box", s.holder.transform(), {0, 0, 5});
             AddBox(box);
             box.Add<Rigidbody>().isKinematic = true;
             return &s.holder.transform();
         },
         4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Transform* mover = c.build(s);
        ASSERT_NEAR(Distance(), c.before, 1e-3);
        EXPECT_TRUE(mover->feedsPhysics());
        mover->SetLocalPosition(mover->localPosition() + Vec3{0, 0, 2});
        EXPECT_NEAR(Distance(), c.before + 2, 1e-3);
        mover->SetLocalPosition(mover->localPosition() - Vec3{0, 0, 1});
        EXPECT_NEAR(Distance(), c.before + 1, 1e-3);
    }
}

// Who counts as feeding physics, step by step: a transform with nothing below it moves without
// a change being counted, so a query after it has nothing to bring into step.
TEST(MovedList, OnlyTransformsWithAColliderOrBodyBelowThemCountTheirMoves) {
    test::TestWorld w;
    GameObject& camera = w.Create("Camera");
    GameObject& hand = Child(w, "Hand", camera.transform(), {0, 0, 1});
    GameObject& shelf = w.Create("Shelf");
    auto counted = [](Transform& t) {
        const uint64_t before = Transform::ChangeCount();
        t.Rotate({0, 5, 0});
        return Transform::ChangeCount() != before;
    };
    EXPECT_FALSE(counted(camera.transform()));
    EXPECT_FALSE(counted(hand.transform()));

    BoxCollider& box = AddBox(hand);
    EXPECT_TRUE(counted(camera.transform()));
    EXPECT_TRUE(counted(hand.transform()));
    EXPECT_FALSE(counted(shelf.transform()));

    box.SetEnabled(false);
    EXPECT_FALSE(counted(camera.transform()));
    box.SetEnabled(true);
    hand.SetActive(false);  // switched off with its object
    EXPECT_FALSE(counted(camera.transform()));
    hand.SetActive(true);
    EXPECT_TRUE(counted(camera.transform()));

    // Reparenting carries the count: the old parent stops, the new one starts.
    hand.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(counted(camera.transform()));
    EXPECT_TRUE(counted(shelf.transform()));

    // A body counts on its own, without colliders.
    GameObject& crate = Child(w, "Crate", camera.transform(), {0, 0, 2});
    crate.Add<Rigidbody>();
    EXPECT_TRUE(counted(camera.transform()));
    w.world().DestroyImmediate(crate);
    EXPECT_FALSE(counted(camera.transform()));

    w.world().DestroyImmediate(hand);
    EXPECT_FALSE(counted(shelf.transform()));
    EXPECT_FALSE(shelf.transform().feedsPhysics());
}
