// Overlay skins: the "skins" section of assets.json, a scene field naming one, and what the
// overlay's draws carry when a component draws with a skin or with none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Assets.h"
#include "support/World.h"

using namespace engine;

namespace {

// Leaves gaps on purpose for the tests to check: the button has no font size and no hover state,
// its active state gives only a background, and box is absent.
const char* kSkins = R"({"skins": [
  {"name": "closeup", "font": "DejaVuSans.ttf", "fontSize": 26,
   "label": {"fontSize": 20, "alignment": "LowerCenter", "wordWrap": false,
             "padding": [4, 6, 8, 10],
             "normal": {"textColor": [1, 0.9, 0.5], "background": [0, 0, 0, 0.5]}},
   "button": {"normal": {"textColor": [0.8, 0.8, 0.8], "background": [0.1, 0.1, 0.1, 0.8]},
              "active": {"background": [0.6, 0.1, 0.1, 1]}}}
]})";

// A world whose asset database has read `text` as assets.json.
struct SkinRig {
    test::TestWorld w;
    AssetDatabase& db() { return w.app().Get<AssetDatabase>(); }
    void Load(const std::string& text) { db().LoadText(text, "assets.json"); }
};

TEST(SkinAsset, ReadsWhatItGivesAndKeepsTheDefaultsForTheRest) {
    SkinRig r;
    r.Load(kSkins);
    auto* asset = r.db().Find<GUISkinAsset>("closeup");
    ASSERT_NE(asset, nullptr);
    const GUISkin& s = asset->skin;
    const GUISkin& d = GUISkin::Default();
    EXPECT_EQ(s.font, "DejaVuSans.ttf");
    EXPECT_EQ(s.fontSize, 26);
    // The label's own size wins over the skin's 26.
    EXPECT_EQ(s.label.fontSize, 20);
    EXPECT_EQ(s.label.alignment, TextAnchor::LowerCenter);
    EXPECT_FALSE(s.label.wordWrap);
    EXPECT_EQ(s.label.padding, (RectOffset{4, 6, 8, 10}));
    // A colour written with three numbers gets alpha 1.
    EXPECT_EQ(s.label.normal.textColor, Color(1, 0.9f, 0.5f, 1));
    EXPECT_EQ(s.label.normal.background, Color(0, 0, 0, 0.5f));
    // States left out look like the normal one; a state written starts from it.
    EXPECT_EQ(s.label.hover.textColor, s.label.normal.textColor);
    // The button has no hover entry, so it takes the button's normal look from this skin, not the
    // hover look of the default skin.
    EXPECT_EQ(s.button.hover.background, Color(0.1f, 0.1f, 0.1f, 0.8f));
    EXPECT_EQ(s.button.active.background, Color(0.6f, 0.1f, 0.1f, 1));
    // The active entry gives only a background, so the text colour comes from the normal state.
    EXPECT_EQ(s.button.active.textColor, Color(0.8f, 0.8f, 0.8f, 1));
    // What it leaves out is the default skin's.
    EXPECT_EQ(s.button.alignment, d.button.alignment);
    EXPECT_EQ(s.box.normal.background, d.box.normal.background);
    EXPECT_EQ(s.box.alignment, TextAnchor::MiddleCenter);
}

// One malformed field and the error it must cause. The text in mentions is searched for as a part
// of the message, so some rows stop early where the rest is already covered by another row.
struct BadSkin {
    const char* name;
    const char* entry;     // the fields of one skin named "x"
    const char* mentions;  // what the error says after the file and the skin
};

TEST(SkinAsset, ABadFieldIsNamedWithTheFileAndTheSkin) {
    // The lower limit differs by level: the skin's own size must be at least 1, while a style may
    // say 0, which means that the skin's size is used.
    const BadSkin cases[] = {
        {"unknown top field", R"("colour": [1, 1, 1])",
         R"("colour": unknown field (expected font, fontSize, label, button, box))"},
        {"size zero", R"("fontSize": 0)",
         R"("fontSize": expected a whole number of pixels from 1 to 256)"},
        {"size not whole", R"("label": {"fontSize": 12.5})",
         R"("label.fontSize": expected a whole number of pixels from 0 to 256)"},
        {"size too large", R"("button": {"fontSize": 900})", R"("button.fontSize": expected)"},
        {"misspelt style field", R"("label": {"fontsize": 20})",
         R"("label.fontsize": unknown field (expected normal, hover, active, fontSize)"},
        {"style not an object", R"("box": 3)", R"("box": expected an object)"},
        {"state not an object", R"("button": {"hover": []})",
         R"("button.hover": expected an object)"},
        {"misspelt state field", R"("button": {"active": {"textColour": [1, 1, 1]}})",
         R"("button.active.textColour": unknown field (expected textColor, background))"},
        {"short colour", R"("button": {"hover": {"textColor": [1, 0]}})",
         R"("button.hover.textColor": expected a colour [r, g, b] or [r, g, b, a])"},
        {"colour out of range", R"("box": {"normal": {"background": [2, 0, 0]}})",
         R"("box.normal.background": expected a colour)"},
        {"unknown alignment", R"("label": {"alignment": "Middle"})",
         R"("label.alignment": expected one of UpperLeft, UpperCenter)"},
        {"word wrap not a bool", R"("label": {"wordWrap": "yes"})",
         R"("label.wordWrap": expected true or false)"},
        {"three paddings", R"("label": {"padding": [1, 2, 3]})",
         R"("label.padding": expected [left, right, top, bottom])"},
        {"negative padding", R"("label": {"padding": [1, 2, -3, 0]})",
         R"("label.padding": expected)"},
        {"font outside the fonts folder", R"("font": "../DejaVuSans.ttf")",
         R"("font": expected a .ttf or .otf file name in content/fonts, got "../DejaVuSans.ttf")"},
        {"font not a font file", R"("font": "logo.png")", R"("font": expected a .ttf or .otf)"},
    };
    for (const BadSkin& k : cases) {
        SkinRig r;
        // Wraps the entry into a full file, for example {"skins": [{"name": "x", "fontSize": 0}]},
        // so the bad field is the only thing wrong with it.
        const std::string text = std::string(R"({"skins": [{"name": "x", )") + k.entry + "}]}";
        try {
            r.Load(text);
            ADD_FAILURE() << k.name << ": loaded";
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            // Searching backwards from position 0 matches only at the very start, so the message
            // must open with the file and the skin.
            EXPECT_EQ(msg.rfind("assets.json: skins \"x\": ", 0), 0u) << k.name << ": " << msg;
            EXPECT_NE(msg.find(k.mentions), std::string::npos) << k.name << ": " << msg;
        }
        // A refused skin must not be left behind half read under its name.
        EXPECT_EQ(r.db().Find<GUISkinAsset>("x"), nullptr) << k.name;
    }
}

// Draws a label, a button and a box, with its skin when it has one.
class SkinnedHud : public Behaviour {
  public:
    // May stay null; the component then draws with the default skin.
    Ref<GUISkinAsset> skin;
    Color tint = Color::white();
    void OnGUI() {
        // Comes before the controls, since each draw carries the skin and colour in force when it
        // is made.
        UseSkin(skin);
        GUI::SetColor(tint);
        GUI::Label({0, 0, 200, 40}, "label");
        GUI::Button({0, 50, 200, 40}, "button");
        GUI::Box({0, 100, 200, 40}, "box");
    }
    static void Describe(ClassBuilder<SkinnedHud>& c) { c.field("skin", &SkinnedHud::skin); }
};

struct SkinScene : ::testing::Test {
    // The scenes below name the component by this string in their "type" field, so it has to be
    // registered before they are loaded.
    void SetUp() override { ClassRegistry::Get().Register<SkinnedHud>("SkinnedHud"); }
};

// Picks the last frame's draws whose text begins with owner, or all of them when it is empty. It
// returns copies, so later ticks do not change what the test holds.
std::vector<GuiDraw> DrawsOf(test::TestWorld& w, const std::string& owner) {
    std::vector<GuiDraw> out;
    for (const GuiDraw& d : w.app().Get<GuiState>().frameDraws)
        if (d.text.rfind(owner, 0) == 0 || owner.empty()) out.push_back(d);
    return out;
}

// Main names a skin that exists, and Typo differs from it by one letter in the skin's name. The
// second must be refused without disturbing the scene already running.
TEST_F(SkinScene, AFieldNamesASkinOfTheAssetsAndAnUnknownNameIsRefusedByField) {
    const char* scene = R"({"objects": [{"name": "Hud",
        "components": [{"type": "SkinnedHud", "skin": "closeup"}]}]})";
    const char* unknown = R"({"objects": [{"name": "Hud",
        "components": [{"type": "SkinnedHud", "skin": "closeups"}]}]})";
    test::ContentFolder c(test::Scenes{{"Main", scene}, {"Typo", unknown}});
    c.Write("assets.json", kSkins);
    test::TestWorld w({c.dir(), {}});
    ASSERT_TRUE(w.app().Boot("Main"));
    auto* hud = GameObject::Find("Hud")->GetComponent<SkinnedHud>();
    ASSERT_NE(hud->skin.get(), nullptr);
    EXPECT_EQ(hud->skin->name, "closeup");
    // The field links to the database's own asset, not to a copy of it.
    EXPECT_EQ(hud->skin.get(), w.app().Get<AssetDatabase>().Find<GUISkinAsset>("closeup"));
    // True here means only that the request was accepted. The bad skin name comes to light during
    // the ticks that follow, and Main stays the active scene.
    EXPECT_TRUE(SceneManager::LoadScene("Typo"));
    w.Tick(2);
    EXPECT_EQ(w.app().Get<SceneManager>().active().name, "Main");
    ASSERT_GE(w.log().ErrorCount(), 1u);
    const std::string msg = w.log().entries().back().text;
    // The message has to lead to the mistake: scene, object, component, field and the value that
    // was not found.
    for (const char* m : {"Typo", "Hud", "SkinnedHud", "skin", "closeups"})
        EXPECT_NE(msg.find(m), std::string::npos) << m << " in " << msg;
}

TEST_F(SkinScene, DrawsCarryTheSkinsDecisionsAndTheNextComponentDrawsWithTheDefault) {
    SkinRig r;
    r.Load(kSkins);
    const GUISkin& skin = r.db().Find<GUISkinAsset>("closeup")->skin;
    auto& skinned = r.w.Create("Skinned").Add<SkinnedHud>();
    skinned.skin = r.db().Find<GUISkinAsset>("closeup");
    // Only alpha differs from white, so the tint leaves the red, green and blue of each draw as
    // they are.
    skinned.tint = {1, 1, 1, 0.5f};
    // It sets no skin, so it would show the first component's skin if that leaked from one
    // component to the next. Its own white tint likewise shows whether the half alpha leaked.
    r.w.Create("Plain").Add<SkinnedHud>();  // after it in the same passes, no skin
    r.w.Tick();
    std::vector<GuiDraw> draws = DrawsOf(r.w, "");
    // Two components with three controls each. The count has to hold before the loop, which uses
    // the same index into the six expected rows.
    ASSERT_EQ(draws.size(), 6u);
    const GUISkin& d = GUISkin::Default();
    // Points into the skins themselves, so the expected values follow whatever the asset and the
    // default skin hold.
    struct Expect {
        GuiDraw::Kind kind;
        const GUISkin* skin;
        const GUIStyle* style;
        float alpha;
    };
    const Expect expected[] = {
        {GuiDraw::Kind::Label, &skin, &skin.label, 0.5f},
        {GuiDraw::Kind::Button, &skin, &skin.button, 0.5f},
        {GuiDraw::Kind::Box, &skin, &skin.box, 0.5f},
        {GuiDraw::Kind::Label, &d, &d.label, 1},
        {GuiDraw::Kind::Button, &d, &d.button, 1},
        {GuiDraw::Kind::Box, &d, &d.box, 1},
    };
    for (size_t i = 0; i < draws.size(); ++i) {
        const GuiDraw& g = draws[i];
        const Expect& e = expected[i];
        SCOPED_TRACE(g.text + (i < 3 ? " with the skin" : " with the default"));
        EXPECT_EQ(g.kind, e.kind);
        EXPECT_EQ(g.font, e.skin->font);
        // A style size of 0 falls back to the skin's: the label gives 20, while the button gives
        // none and is drawn at 26.
        EXPECT_EQ(g.fontSize, e.style->fontSize > 0 ? e.style->fontSize : e.skin->fontSize);
        Color t = e.style->normal.textColor, b = e.style->normal.background;
        // The tint's alpha multiplies the style's. The label's background, for example, goes from
        // 0.5 to 0.25 under the half transparent tint.
        EXPECT_EQ(g.textColor, Color(t.r, t.g, t.b, t.a * e.alpha)) << "tinted by the colour";
        EXPECT_EQ(g.background, Color(b.r, b.g, b.b, b.a * e.alpha));
        EXPECT_EQ(g.alignment, e.style->alignment);
        EXPECT_EQ(g.wordWrap, e.style->wordWrap);
        EXPECT_EQ(g.padding, e.style->padding);
        EXPECT_EQ(g.state, GuiDraw::State::Normal);
    }
    // The numbers themselves, so the table above cannot agree with itself by accident.
    EXPECT_EQ(draws[0].fontSize, 20);
    EXPECT_EQ(draws[1].fontSize, 26);
    EXPECT_EQ(draws[3].fontSize, 18);
    EXPECT_EQ(draws[0].alignment, TextAnchor::LowerCenter);
    EXPECT_EQ(draws[3].alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(draws[4].background, Color(0.1f, 0.1f, 0.1f, 0.6f));
}

// The button's look follows the pointer: over it, held on it, or gone.
struct PointerCase {
    // Labels the case in failure messages.
    const char* name;
    // Sent one event per frame, in this order.
    std::vector<InputEvent> input;  // screen coordinates, origin bottom left
    GuiDraw::State state;
};

// Leaves the other fields of the event at their defaults.
InputEvent Mouse(InputEvent::Kind kind, Vec2 at) {
    InputEvent e{kind};
    e.position = at;
    return e;
}
InputEvent Finger(TouchPhase phase, Vec2 at) {
    InputEvent e{InputEvent::Kind::Touch};
    e.phase = phase;
    e.position = at;
    return e;
}

TEST_F(SkinScene, TheButtonIsDrawnInTheStateThePointerPutsItIn) {
    // The button is at (0, 50)-(200, 90) from the top of a 720 pixel screen.
    const Vec2 on{100, 720 - 70}, off{600, 300};
    // Mouse and finger part ways on release: the mouse is still over the button and leaves it in
    // Hover, while a lifted finger points at nothing and leaves it Normal.
    const PointerCase cases[] = {
        {"nothing yet", {}, GuiDraw::State::Normal},
        {"mouse over it", {Mouse(InputEvent::Kind::MouseMove, on)}, GuiDraw::State::Hover},
        {"mouse elsewhere", {Mouse(InputEvent::Kind::MouseMove, off)}, GuiDraw::State::Normal},
        {"mouse held on it", {Mouse(InputEvent::Kind::MouseDown, on)}, GuiDraw::State::Active},
        {"mouse released on it",
         {Mouse(InputEvent::Kind::MouseDown, on), Mouse(InputEvent::Kind::MouseUp, on)},
         GuiDraw::State::Hover},
        {"finger on it", {Finger(TouchPhase::Began, on)}, GuiDraw::State::Active},
        {"finger lifted",
         {Finger(TouchPhase::Began, on), Finger(TouchPhase::Ended, on)},
         GuiDraw::State::Normal},
        {"finger slid off",
         {Finger(TouchPhase::Began, on), Finger(TouchPhase::Moved, off)},
         GuiDraw::State::Normal},
    };
    for (const PointerCase& k : cases) {
        // A fresh world for each case, so no held button or touch carries over from the one
        // before.
        SkinRig run;
        run.Load(kSkins);
        auto& hud = run.w.Create("Hud").Add<SkinnedHud>();
        hud.skin = run.db().Find<GUISkinAsset>("closeup");
        const GUISkin& skin = hud.skin->skin;
        for (const InputEvent& e : k.input) {
            run.w.app().Get<InputState>().Queue(e);
            // Ticking after each event puts a press and its release in separate frames instead of
            // merging them into one.
            run.w.Tick();
        }
        // One more frame without new input, so the state checked is one that lasts and not just
        // the reaction to an event. For the case without events it is the only frame drawn.
        run.w.Tick();
        // The text "button" matches just one of the three controls.
        std::vector<GuiDraw> draws = DrawsOf(run.w, "button");
        ASSERT_EQ(draws.size(), 1u) << k.name;
        EXPECT_EQ(draws[0].state, k.state) << k.name;
        // This skin gives hover the same background as normal, so those two are told apart by the
        // state check above; the background check singles out the active look.
        const GUIStyleState& look = k.state == GuiDraw::State::Active  ? skin.button.active
                                    : k.state == GuiDraw::State::Hover ? skin.button.hover
                                                                       : skin.button.normal;
        EXPECT_EQ(draws[0].background, look.background) << k.name;
    }
}

}  // namespace
