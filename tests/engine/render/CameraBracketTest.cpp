// Each camera renders inside its own bracket: its OnPreRender, its render, its OnPostRender and
// image effects, then the next camera by depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/RenderDevice.h"
#include "support/World.h"

using namespace engine;

namespace {

// Both behaviours append to this log from their hooks. It is a global that outlives any one world,
// so each test and each loop pass clears it before building its rig; otherwise entries of an
// earlier run would show up in the order comparison.
std::vector<std::string> g_calls;

// Switches a global keyword on for its own camera only.
class DistortOnlyHere : public Behaviour {
  public:
    // The keyword is global state, so it stays on for whichever camera draws next unless
    // OnPostRender switches it off again. The pair of hooks is what limits it to this camera.
    void OnPreRender() {
        g_calls.push_back(gameObject().name + ".pre");
        Shader::EnableKeyword("DISTORT_OFF");
    }
    void OnPostRender() {
        g_calls.push_back(gameObject().name + ".post");
        Shader::DisableKeyword("DISTORT_OFF");
    }
    // Logged after ".post" for the same camera, which makes this camera's sequence three entries
    // long against two for Plain.
    void OnRenderImage() { g_calls.push_back(gameObject().name + ".image"); }
};
class Plain : public Behaviour {
  public:
    void OnPreRender() { g_calls.push_back(gameObject().name + ".pre"); }
    void OnPostRender() { g_calls.push_back(gameObject().name + ".post"); }
};

struct Rig {
    test::TestWorld w;
    // Returns the object rather than the camera so that a behaviour can be chained onto it in the
    // same statement.
    GameObject& Cam(const std::string& name, float depth) {
        GameObject& o = w.Create(name);
        o.AddComponent<Camera>().depth = depth;
        return o;
    }
    // The cast relies on the test world running with the null device, whose lastFrame holds one
    // view per camera drawn. Read it after a Tick.
    const std::vector<NullRenderDevice::View>& Rendered() {
        return static_cast<NullRenderDevice&>(w.app().Get<RenderDevice>()).lastFrame;
    }
};

TEST(CameraBracket, AKeywordSwitchedInOneCamerasHooksHoldsOnlyWhileThatCameraRenders) {
    // The keyword's camera renders first, then last: both orders must keep it to itself.
    for (float distortDepth : {-1.f, 5.f}) {
        SCOPED_TRACE(distortDepth);
        g_calls.clear();
        Rig r;
        r.Cam("Distort", distortDepth).AddComponent<DistortOnlyHere>();
        r.Cam("Main", 0).AddComponent<Plain>();
        r.w.Tick();
        const auto& views = r.Rendered();
        // Fatal on failure, because views.front() below needs at least one view.
        ASSERT_EQ(views.size(), 2u);
        for (const auto& v : views) {
            bool on =
                std::find(v.keywords.begin(), v.keywords.end(), "DISTORT_OFF") != v.keywords.end();
            EXPECT_EQ(on, v.camera == "Distort") << v.camera;
        }
        // After the frame no camera is rendering, so the keyword must be off even when its camera
        // drew last.
        EXPECT_FALSE(Shader::IsKeywordEnabled("DISTORT_OFF"));
        std::vector<std::string> distort{"Distort.pre", "Distort.post", "Distort.image"};
        std::vector<std::string> main{"Main.pre", "Main.post"};
        // At depth -1 the Distort entries come before Main's, since Main sits at 0; at depth 5
        // they come after. Either way one camera's entries stay together, so interleaved brackets
        // would fail the comparison.
        std::vector<std::string> expected = distortDepth < 0 ? distort : main;
        const auto& rest = distortDepth < 0 ? main : distort;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(g_calls, expected);
        EXPECT_EQ(views.front().camera, distortDepth < 0 ? "Distort" : "Main");
    }
}

TEST(CameraBracket, ADisabledCameraNeitherRendersNorHearsItsHooks) {
    g_calls.clear();
    Rig r;
    GameObject& off = r.Cam("Off", 0);
    off.AddComponent<Plain>();
    // Disabled before the first Tick, so no frame has run with this camera on and the log can hold
    // nothing from it.
    off.GetComponent<Camera>()->SetEnabled(false);
    r.Cam("On", 1).AddComponent<Plain>();
    r.w.Tick();
    ASSERT_EQ(r.Rendered().size(), 1u);
    EXPECT_EQ(r.Rendered()[0].camera, "On");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"On.pre", "On.post"}));
}

}  // namespace
