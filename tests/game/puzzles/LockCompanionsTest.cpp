/*
 * Tests the small behaviours that accompany a lock puzzle: a camera that follows a target, a splat
 * that grows and fades, a delayed destroyer and a spawner of effects. Each world test sets its
 * fields, lets time run, and checks transforms and materials or which objects can still be found
 * by name. The blend function of the camera is static, so it is tested from a table with no world
 * at all.
 */
#include <gtest/gtest.h>

#include "PuzzleWorld.h"
#include "game/puzzles/LockCompanions.h"

using namespace engine;

namespace {

TEST(LockCamera, WithNoTargetWarnsAndStays) {
    test::TestWorld w = test::CodeWorld();
    auto& cam = w.Create("LockCam").Add<game::LockCamera>();
    // A position away from the origin, so that staying put can be told from being reset to zero.
    cam.transform().SetPosition({1, 2, 3});
    w.Tick();
    EXPECT_NE(test::LogText(w.log()).find("Warning! No target set for camera to follow. Pick a "
                                          "target such as the player trasnform."),
              std::string::npos);
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
}

TEST(LockCamera, FollowsItsTargetAtItsOffsetAndLooksAtIt) {
    test::TestWorld w = test::CodeWorld();
    auto& target = w.Create("Target");
    target.transform().SetPosition({0, 0, 10});
    auto& cam = w.Create("LockCam").Add<game::LockCamera>();
    cam.target = &target.transform();
    cam.offset = {0, 0, -2};
    // The goal is z = 10 - 2 = 8. Three seconds give the camera time to get there from the origin,
    // and the tolerance accepts a position that is only very near it.
    w.RunFor(3);
    EXPECT_LT((cam.transform().position() - Vec3(0, 0, 8)).magnitude(), 0.01f);
    EXPECT_GT(cam.transform().forward().z, 0.99f);
}

struct SlerpCase {
    Vec3 a, b;
    float t;
    Vec3 expect;
};
class LockCameraSlerp : public ::testing::TestWithParam<SlerpCase> {};
TEST_P(LockCameraSlerp, TurnsTheDirectionAndBlendsTheLength) {
    const SlerpCase& k = GetParam();
    Vec3 r = game::LockCamera::Slerp(k.a, k.b, k.t);
    EXPECT_LT((r - k.expect).magnitude(), 1e-4f);
}
// Halfway between lengths 1 and 3 is length 2 at 45 degrees, so each component is 2 * 0.7071 =
// 1.4142. A zero vector has no direction, so the result takes that of the other: 0.25 * 4 = 1
// along z. A t of 2 is held at 1, giving length 4 and not 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockCameraSlerp,
    ::testing::Values(SlerpCase{{1, 0, 0}, {0, 1, 0}, 0, {1, 0, 0}},
                      SlerpCase{{1, 0, 0}, {0, 1, 0}, 1, {0, 1, 0}},
                      SlerpCase{{1, 0, 0}, {0, 3, 0}, 0.5f, {1.41421356f, 1.41421356f, 0}},
                      SlerpCase{{0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
                      SlerpCase{{0, 0, 2}, {0, 0, 4}, 2, {0, 0, 4}}));

TEST(LockSplat, GrowsByHalvingStepsThenFadesAndDrifts) {
    test::TestWorld w = test::CodeWorld();
    auto& obj = w.Create("Splat");
    auto owned = std::make_unique<Material>(Shader::Find("Diffuse"));
    owned->name = "SplatMat";
    // Taken before ownership moves to the asset database; the material itself stays where it is,
    // so the reference remains valid.
    Material& mat = *owned;
    w.app().Get<AssetDatabase>().Add("materials", std::move(owned));
    obj.Add<MeshRenderer>().sharedMaterials = {&mat};
    auto& s = obj.Add<game::LockSplat>();
    s.moveSpeed = {0, 6, 0};
    w.Tick(5);
    // The growth of each tick is half the one before: 20%, 10%, 5%, 2.5%, 1.25%, about 1.438 in
    // all. The splat must not drift during these five ticks.
    EXPECT_NEAR(obj.transform().localScale().x, 1.2 * 1.1 * 1.05 * 1.025 * 1.0125, 1e-4);
    EXPECT_EQ(obj.transform().position(), Vec3(0, 0, 0));
    const float alpha = obj.GetComponent<MeshRenderer>()->material()->color().a;
    w.Tick(6);
    EXPECT_NEAR(obj.GetComponent<MeshRenderer>()->material()->color().a, alpha - 0.1f, 1e-3);
    // At a speed of 6, a rise of 0.6 is a tenth of a second of drift, over which alpha drops by
    // 0.1.
    EXPECT_NEAR(obj.transform().position().y, 0.6f, 1e-3);
}

TEST(LockDestroyObject, DestroysItsTargetOrItselfAfterTheDelay) {
    test::TestWorld w = test::CodeWorld();
    auto& victim = w.Create("Victim");
    auto& a = w.Create("A").Add<game::LockDestroyObject>();
    a.destroyTarget = &victim.transform();
    a.delay = 0.5f;
    auto& b = w.Create("B").Add<game::LockDestroyObject>();
    // No destroyTarget is set here, so this one has to destroy its own object.
    b.delay = 0.5f;
    w.Tick();
    a.gameObject().SendMessage("DestroyObject");
    b.gameObject().SendMessage("DestroyObject");
    // Checked at 0.3 s and 0.6 s, on either side of the 0.5 s delay.
    w.RunFor(0.3);
    EXPECT_NE(w.world().Find("Victim"), nullptr);
    EXPECT_NE(w.world().Find("B"), nullptr);
    w.RunFor(0.3);
    EXPECT_EQ(w.world().Find("Victim"), nullptr);
    EXPECT_EQ(w.world().Find("B"), nullptr);
    EXPECT_NE(w.world().Find("A"), nullptr);
}

TEST(LockEffect, CopiesEachEffectAtItsPlaceOrTheCameraAndRemovesThem) {
    test::TestWorld w = test::CodeWorld();
    auto& cam = test::MainCamera(w);
    cam.transform().SetPosition({0, 5, 0});
    auto& spark = w.Create("Spark");
    spark.SetActive(false);
    auto& smoke = w.Create("Smoke");
    smoke.SetActive(false);
    auto& place = w.Create("Place");
    place.transform().SetPosition({3, 0, 0});
    auto& e = w.Create("Effects").Add<game::LockEffect>();
    // Each entry holds the template, the place and the removal time. The second has neither place
    // nor time, to cover both fallbacks.
    e.effects = {{&spark, &place.transform(), 0.5f}, {&smoke, nullptr, 0}};
    e.removeAfter = 1;
    w.Tick();
    e.gameObject().SendMessage("CreateEffect");
    GameObject* sparkCopy = w.world().Find("Spark(Clone)");
    GameObject* smokeCopy = w.world().Find("Smoke(Clone)");
    ASSERT_NE(sparkCopy, nullptr);
    ASSERT_NE(smokeCopy, nullptr);
    EXPECT_EQ(sparkCopy->transform().position(), Vec3(3, 0, 0));
    EXPECT_EQ(smokeCopy->transform().position(), Vec3(0, 5, 0));  // at the main camera
    // 0.6 s is past the spark's 0.5 s but before removeAfter. Copies are looked up by name again
    // from here on, because sparkCopy now refers to a destroyed object.
    w.RunFor(0.6);
    EXPECT_EQ(w.world().Find("Spark(Clone)"), nullptr);
    EXPECT_NE(w.world().Find("Smoke(Clone)"), nullptr);  // no removal time: it stays
    EXPECT_NE(w.world().Find("Effects"), nullptr);
    w.RunFor(0.6);
    EXPECT_EQ(w.world().Find("Effects"), nullptr);
}

}  // namespace
