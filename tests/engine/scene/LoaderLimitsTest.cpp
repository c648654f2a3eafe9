// Content the loaders must refuse by name instead of crashing or hanging: numbers out of range,
// nesting beyond the documented limit, bad asset entries and layer keys, and nav meshes whose
// grid is too large to build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "support/World.h"

using namespace engine;

namespace {

// Objects nested `generations` deep through "children".
std::string NestedObjects(int generations) {
    // Each generation adds two levels, an object and its "children" array. With the outer object,
    // the "objects" array and the leaf, 60 generations nest 123 deep, just under the limit of 128,
    // and 15,000 nest 30,003 deep.
    std::string s;
    for (int i = 0; i < generations; ++i) s += R"({"name":"N","children":[)";
    s += R"({"name":"Leaf"})";
    for (int i = 0; i < generations; ++i) s += "]}";
    return R"({"objects":[)" + s + "]}";
}

// A scene whose settings hold arrays nested so that the file nests `depth` levels in all.
std::string NestedSettings(int depth) {
    // The scene object and "settings" take two levels.
    const int arrays = depth - 2;
    // For a depth of 128 this writes 126 arrays inside the two objects, which hits the limit
    // exactly; one more must be refused.
    return R"({"objects":[],"settings":{"deep":)" + std::string(arrays, '[') +
           std::string(arrays, ']') + "}}";
}

// The error a loader gives, or "" when it takes the text.
template <class F>
std::string ErrorOf(F&& load) {
    // SceneError is the one type caught. Any other exception leaves the function and fails the
    // test, so a loader cannot pass by throwing something else.
    try {
        load();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

// The asset database here is the fixture's own, apart from the one inside the world, and the
// project has an empty build list. Scene texts are thus loaded without other content.
struct Loaders : ::testing::Test {
    test::TestWorld w;
    Project project = Project::FromText(R"({"buildList": []})", "content");
    AssetDatabase assets;
    // Scenes are loaded under the file name "Bad.json", which the expected messages begin with.
    std::string Scene(const std::string& text) {
        return ErrorOf([&] { BuildSceneFromText(text, "Bad.json", "Bad", assets, project); });
    }
};

}  // namespace

// Depth has to be found before the text is parsed or built recursively: tens of thousands of
// levels could exhaust the stack, and a crash cannot be reported as an error.
TEST_F(Loaders, NestingIsRefusedBeyondTheLimitWithTheLineAndTakenUpToIt) {
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    const Case cases[] = {
        {"settings at the limit", NestedSettings(kMaxContentNesting), false},
        {"settings one beyond", NestedSettings(kMaxContentNesting + 1), true},
        {"settings 50,000 deep", NestedSettings(50000), true},
        {"objects 60 generations deep", NestedObjects(60), false},
        {"objects 15,000 generations deep", NestedObjects(15000), true},
        // Brackets inside strings and comments are not nesting.
        {"brackets in text", R"({"objects":[{"name":"[[[[{{{{"}]} // [[[[)", false},
    };
    for (const Case& c : cases) {
        std::string err = Scene(c.text);
        if (c.refused) {
            EXPECT_NE(err.find("Bad.json:1: arrays and objects nest deeper than 128 levels"),
                      std::string::npos)
                << c.name << ": " << err;
        } else {
            EXPECT_EQ(err, "") << c.name;
        }
    }
    EXPECT_EQ(ScanNesting("{\n[\n/* [[ */\n[]]}", 2).lineOverLimit, 4);
}

TEST_F(Loaders, NumbersTheGameCannotHoldAreNamedInEveryFile) {
    struct Case {
        const char* name;
        // Filled in while the table is built, so the loaders have already run when the loop starts
        // comparing.
        std::string error;
        const char* mentions;
    };
    // 1e400 is too large even for a double, so it fails while the text is read and no field is
    // named. 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it fails
    // at its field and the path is given. Likewise 2^64-1 fits an unsigned 64-bit number but not
    // the layer.
    const Case cases[] = {
        {"1e400 in a scene", Scene(R"({"objects":[{"name":"A","position":[1e400,0,0]}]})"),
         "Bad.json: a number is out of range"},
        {"1e39 for a float", Scene(R"({"objects":[{"name":"A","position":[1e39,0,0]}]})"),
         "Bad.json: objects/0/position/0: the number 1e+39 is out of range"},
        {"2^64-1 for a whole number",
         Scene(R"({"objects":[{"name":"A","layer":18446744073709551615}]})"),
         "Bad.json: objects/0/layer: the whole number 18446744073709551615 is out of range"},
        {"1e400 in project.json",
         ErrorOf([] { Project::FromText(R"({"buildList": [], "screen": [1e400, 1]})", "c"); }),
         "project.json: a number is out of range"},
        {"1e400 in assets.json", ErrorOf([&] {
             assets.LoadText(R"({"audio": [{"name": "a", "length": 1e400}]})", "assets.json");
         }),
         "assets.json: a number is out of range"},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.error.find(c.mentions), std::string::npos) << c.name << ": " << c.error;
}

TEST_F(Loaders, BadAssetEntriesAndLayerKeysAreNamed) {
    struct Case {
        const char* name;
        std::string error;
        const char* mentions;
    };
    // A run's database knows the kinds its subsystems installed.
    test::TestWorld w;
    // Uses the world declared in this test, which hides the fixture's member of the same name. Its
    // database recognises sections such as "textures".
    auto assetsError = [&](const char* text) {
        AssetDatabase& db = w.app().Get<AssetDatabase>();
        return ErrorOf([&] { db.LoadText(text, "assets.json"); });
    };
    // The argument is pasted in as raw JSON, so a case can pass an array where an object belongs.
    auto layerError = [](const char* layers) {
        return ErrorOf([&] {
            Project::FromText(std::string(R"({"buildList": [], "layers": )") + layers + "}", "c");
        });
    };
    // Entries are counted from 1 in messages, so the second item is "entry 2". The key "8x" must
    // be read to its end: stopping at the first non-digit would accept it as layer 8. The
    // eleven-digit key does not fit an int and must be refused rather than wrapped into range.
    const Case cases[] = {
        {"entry not an object", assetsError(R"({"audio": [5]})"),
         "assets.json: entry 1 of \"audio\" must be an object"},
        {"name not a string",
         assetsError(R"({"audio": [{"name": "a", "length": 1}, {"name": 7}]})"),
         "assets.json: entry 2 of \"audio\" needs a \"name\" that is a string"},
        {"section not a list", assetsError(R"({"textures": {"name": "t"}})"),
         "assets.json: \"textures\" must be an array"},
        {"layer 8x", layerError(R"({"8x": "Eight"})"),
         "layer index \"8x\" is not a whole number 0 to 31"},
        {"layer beyond int", layerError(R"({"99999999999": "Big"})"),
         "layer index \"99999999999\" is not a whole number 0 to 31"},
        {"layer 32", layerError(R"({"32": "Over"})"), "layer index \"32\""},
        {"layers not an object", layerError(R"(["Default"])"), "\"layers\" must be an object"},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.error.find(c.mentions), std::string::npos) << c.name << ": " << c.error;
    // The counterpart to the refusals: 31 is the highest index allowed, and an empty string means
    // the loader took the text.
    EXPECT_EQ(layerError(R"({"8": "Player", "31": "Top"})"), "");
}

// The size is checked twice, by CheckSources on a given list and by Build on the world's own
// sources, so a scene that skips the first check is still stopped.
TEST_F(Loaders, NavMeshGridsBeyondTheCellLimitAreRefusedBeforeAndAtBuild) {
    struct Case {
        Vec3 size;
        bool refused;
    };
    // The limit of 4194304 is 2048 x 2048. The second case comes to 4,040,100 cells and just fits.
    // At 0.2 m a side of 1e4 gives 50,000 cells, so 2.5 billion in all, more than a signed 32-bit
    // count can hold; the last case exceeds 32 bits along one side already.
    const Case cases[] = {
        {{100, 1, 100}, false},
        {{400, 1, 400}, false},  // 2010 x 2010 cells of 0.2 m
        {{1e4f, 1, 1e4f}, true},
        {{1e9f, 1, 1e9f}, true},
    };
    for (const Case& c : cases) {
        auto& floor = w.Create("Floor");
        auto& src = floor.Add<NavMeshSource>();
        src.size = c.size;
        std::string problem = NavWorld::CheckSources({&src}, NavBuildSettings{});
        // Searching for the limit's wording, rather than for any text at all, ties the result to
        // the grid size.
        EXPECT_EQ(problem.find("the limit is 4194304 cells") != std::string::npos, c.refused)
            << c.size.x << ": " << problem;
        if (c.refused) {
            // At load: logged and no mesh, never handed to Recast.
            w.log().Clear();
            EXPECT_FALSE(w.app().Get<engine::NavWorld>().Build(NavBuildSettings{}));
            EXPECT_TRUE(w.log().Contains("the limit is 4194304 cells")) << c.size.x;
        }
        // The floor has to be gone before the next case, as Build takes no list of sources and
        // would pick this one up too. The Tick lets the destruction take place.
        Destroy(floor);
        w.Tick();
    }
}
