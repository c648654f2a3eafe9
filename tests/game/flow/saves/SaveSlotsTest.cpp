// The save-slot kit: slots hold the player's position and the used one-time triggers, the menu
// labels and loads them, options are stored and applied, the pause menu and the cursor follow
// escape, and a save is whole on disk even when the game is killed while saving.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/prefs/PrefStore.h"
#include "framework/player/FirstPersonController.h"
#include "game/flow/LoadScene.h"
#include "game/flow/saves/SaveSlots.h"
#include "support/Game.h"

using namespace engine;
using game::LoadSave;
using game::Menu;
using game::SavedTriggers;

namespace {

constexpr const char* kEmpty = R"({"objects": []})";
// The minute and second have one digit, which shows the difference between the padded save time,
// 10:05:09, and the unpadded clock, 10:5.
constexpr LocalDateTime kMorning{2026, 12, 24, 10, 5, 9};

// The kit in code: the menu on the main camera, the player with its slots, the scene's one-time
// triggers. Runs on a content folder with an empty "Game" scene for the menu to load; `data` is
// the preference folder, kept between the runs of one test.
struct Kit {
    // Owns the world; the raw pointers below lead to objects inside it and are good only while it
    // and those objects live.
    std::unique_ptr<test::TestWorld> w;
    Menu* menu = nullptr;
    LoadSave* saver = nullptr;
    SavedTriggers* triggers = nullptr;
    GameObject* player = nullptr;
    std::vector<Text*> labels;
    game::LoadScene* loader = nullptr;

    // Builds the scene and runs its first tick, so a test gets the kit after its components have
    // started. `before` can fill the preferences they will read at that start.
    Kit(const test::ContentFolder& content, int slots, int triggerCount,
        const std::function<void(PrefStore&)>& before = {}) {
        test::RegisterGameClasses();
        Application::Options o;
        o.contentDir = content.dir();
        // Lies inside the content folder, so a second Kit on the same folder finds what the first
        // one saved.
        o.dataDir = content.dir() / "data";
        w = std::make_unique<test::TestWorld>(o);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed boot is thrown
        // instead.
        if (!w->app().Boot("Kit")) throw std::runtime_error("the kit scene does not load");
        // The clock is fixed before the menu is created, since the menu's clock text and the save
        // times come from it.
        w->app().services().Emplace<WallClock>().fixed = kMorning;
        // Runs after the boot, which provides the store, and before the components that read it
        // are created.
        if (before) before(w->app().Get<PrefStore>());

        auto& camera = w->Create("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
        camera.AddComponent<AudioSource>();
        menu = &camera.AddComponent<Menu>();
        menu->_AudioSource = camera.GetComponent<AudioSource>();
        menu->ClickClip = &test::AddClip(w->app(), "click");
        menu->UnderLineClip = &test::AddClip(w->app(), "underline");
        menu->Obvod = &w->Create("Obvod").AddComponent<Image>();
        menu->Obvod2 = &w->Create("Obvod2").AddComponent<Image>();
        // Of the six screens only the main list starts visible, so a test can tell which one a
        // call opened.
        auto screen = [&](const char* name, bool shown) {
            auto& o = w->Create(name);
            o.SetActive(shown);
            return &o;
        };
        menu->MenuParentObject = screen("MainList", true);
        menu->FoneLoad = screen("FoneLoad", false);
        menu->LoadParentObject = screen("Loading", false);
        menu->OptionsParentObject = screen("Options", false);
        menu->CreditsParentObject = screen("Credits", false);
        menu->SaveLoadParentObject = screen("Slots", false);
        auto slider = [&](const char* name, float max) {
            auto& s = w->Create(name).AddComponent<Slider>();
            // The ranges have to cover the values the option tests set: 1 for sound, 3 for
            // graphics and 3 for resolution.
            s.maxValue = max;
            return &s;
        };
        menu->SliderSound = slider("SliderSound", 1);
        menu->SliderGraph = slider("SliderGraph", 4);
        menu->SliderResolut = slider("SliderResolut", 3);
        menu->TextTime = &w->Create("Clock").AddComponent<Text>();
        loader = &w->Create("Loader").AddComponent<game::LoadScene>();
        loader->levelName = "Game";
        menu->_LoadScene = loader;
        for (int i = 0; i < slots; ++i) {
            auto& label = w->Create("Slot" + std::to_string(i)).AddComponent<Text>();
            // Stands for the scene's own text. The menu changes it only for saved slots, so tests
            // read "Empty" as untouched.
            label.SetText("Empty");
            labels.push_back(&label);
            menu->ButtonsSaved.push_back(&label);
        }

        auto& holder = w->Create("Triggers");
        triggers = &holder.AddComponent<SavedTriggers>();
        for (int i = 0; i < triggerCount; ++i)
            triggers->TriggerObjects.push_back(&w->Create("Trigger" + std::to_string(i)));
        // One row for each slot and in it one flag for each trigger, so SaveTrig[i] belongs to
        // TriggerObjects[i].
        triggers->_NumsSaveds.resize(static_cast<size_t>(slots));
        for (auto& slot : triggers->_NumsSaveds)
            slot.SaveTrig.assign(static_cast<size_t>(triggerCount), 0);

        player = &w->Create("Player");
        player->tag = "Player";
        player->AddComponent<framework::FirstPersonController>();
        saver = &player->AddComponent<LoadSave>();
        saver->Player = &player->transform();
        // Where a fresh start puts the player; the resuming test expects exactly this point.
        saver->ZeroPosition = {1, 0, -2};
        // Taken over only after the loop above has filled the menu's list.
        saver->ButtonsSaved = menu->ButtonsSaved;
        saver->_SavedTriggers = triggers;
        // The components start here: stored options are applied, saved slots get their labels and
        // the player is placed.
        w->Tick();
    }
    PrefStore& prefs() { return w->app().Get<PrefStore>(); }
    // Uses a trigger up by destroying its object, with a tick to let the removal finish. The list
    // keeps its entry, so the numbers of the later triggers do not shift.
    void UseTrigger(int i) {
        Destroy(*triggers->TriggerObjects[static_cast<size_t>(i)]);
        w->Tick();
    }
    // Counts each sound played from the main camera, so the underline sound of a hovered entry is
    // included.
    int Clicks() { return test::CountOf(w->trace(), "sound-played", "Main Camera"); }
    // Looks the object up by name, because a pointer to a destroyed trigger could not be asked.
    bool Alive(int trigger) {
        return test::ObjectNamed(w->app(), "Trigger" + std::to_string(trigger)) != nullptr;
    }
};

test::Scenes KitScenes() {
    return {{"Kit", kEmpty}, {"Game", kEmpty}};
}

}  // namespace

TEST(SaveSlots, SavingStoresPositionTimeAndEveryTriggerFlagOfTheSlot) {
    test::ContentFolder content(KitScenes());
    Kit kit(content, 2, 5);
    kit.player->transform().SetPosition({3, 1, 7});
    kit.UseTrigger(1);
    kit.UseTrigger(4);
    kit.saver->PlayerSaved(0);

    PrefStore& p = kit.prefs();
    EXPECT_FLOAT_EQ(p.GetFloat("LoadX0"), 3);
    EXPECT_FLOAT_EQ(p.GetFloat("LoadY0"), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("LoadZ0"), 7);
    EXPECT_EQ(p.GetString("TimeSave0"), "12/24/2026 10:05:09 AM");
    EXPECT_EQ(p.GetInt("Saved0"), 1);
    EXPECT_EQ(p.GetInt("Sav"), 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A missing flag would read as 0 like an unused trigger, so the key itself is checked
        // first. Triggers 1 and 4 must hold 1, the other three 0.
        ASSERT_TRUE(p.HasKey("NmN0" + std::to_string(i)));
        EXPECT_EQ(p.GetInt("NmN0" + std::to_string(i)), i == 1 || i == 4);
    }
    // Saving slot 0 must not leave a trace in its neighbour.
    EXPECT_FALSE(p.HasKey("Saved1"));
    EXPECT_EQ(kit.labels[0]->text(), "Saved: 12/24/2026 10:05:09 AM");
    EXPECT_EQ(kit.labels[1]->text(), "Empty");
    EXPECT_EQ(kit.Clicks(), 1);
    EXPECT_FALSE(p.HasUnsavedChanges()) << "a save reaches the disk at once";
}

TEST(SaveSlots, ASaveOnlyAddsFlagsAndTheSharedKeyKeepsTheLaterWrite) {
    test::ContentFolder content(KitScenes());
    // A flag's key joins slot and trigger with nothing between, so slot 11 with trigger 2 and slot
    // 1 with trigger 12 both give "NmN112". That pair needs at least 12 slots and 13 triggers.
    Kit kit(content, 12, 13);
    kit.UseTrigger(2);
    kit.saver->PlayerSaved(11);  // "NmN" 11 2
    EXPECT_EQ(kit.prefs().GetInt("NmN112"), 1);
    kit.saver->PlayerSaved(1);  // "NmN" 1 12: trigger 12 is still there
    EXPECT_EQ(kit.prefs().GetInt("NmN112"), 0) << "slot 1's trigger 12 overwrote slot 11's 2";
    kit.UseTrigger(12);
    kit.saver->PlayerSaved(1);
    EXPECT_EQ(kit.prefs().GetInt("NmN112"), 1);
    // Flags of the slot stay once set, though the object is gone from the list's view.
    EXPECT_EQ(kit.triggers->_NumsSaveds[11].SaveTrig[2], 1);
    EXPECT_EQ(SavedTriggers::FlagKey(1, 12), SavedTriggers::FlagKey(11, 2));
}

TEST(SaveSlots, ResumingPlacesThePlayerAndRemovesTheSlotsUsedTriggers) {
    test::ContentFolder content(KitScenes());
    {
        // This first game ends with the block, so the ones below read the saves back from the data
        // folder.
        Kit kit(content, 4, 5);
        kit.player->transform().SetPosition({-4, 1, 9});
        kit.UseTrigger(0);
        kit.UseTrigger(3);
        kit.saver->PlayerSaved(3);
        // Slot 1 is saved later in the same game, so it holds triggers 0 and 3 as well as 2.
        kit.player->transform().SetPosition({8, 1, 8});
        kit.UseTrigger(2);
        kit.saver->PlayerSaved(1);
    }
    struct Case {
        const char* what;
        int load, slot;
        Vec3 at;
        std::vector<int> removed;
    };
    // The last row names slot 3, which does hold a save, to show that Load = 0 ignores the slot
    // number.
    const Case cases[] = {
        {"slot 3", 1, 3, {-4, 1, 9}, {0, 3}},
        {"slot 1", 1, 1, {8, 1, 8}, {0, 2, 3}},
        {"a fresh start", 0, 3, {1, 0, -2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit kit(content, 4, 5, [&](PrefStore& p) {
            p.SetInt("Load", c.load);
            p.SetInt("NmSav", c.slot);
        });
        EXPECT_NEAR(Vec3::Distance(kit.player->transform().position(), c.at), 0, 1e-4f);
        for (int i = 0; i < 5; ++i) {
            bool removed = std::count(c.removed.begin(), c.removed.end(), i) > 0;
            EXPECT_EQ(kit.Alive(i), !removed) << "trigger " << i;
        }
        // The saved flags are still stored, but a fresh start must not take them into memory, or
        // the next save would carry them on.
        if (c.load == 0) {
            for (auto& slot : kit.triggers->_NumsSaveds)
                for (int flag : slot.SaveTrig) EXPECT_EQ(flag, 0);
        }
        // The menu labels the saved slots and leaves the others as the scene has them.
        EXPECT_EQ(kit.labels[0]->text(), "Empty");
        EXPECT_EQ(kit.labels[3]->text(), "Saved: 12/24/2026 10:05:09 AM");
        // The kit does not set _Menu; the saver has to find the menu by itself.
        EXPECT_EQ(kit.saver->_Menu.get(), kit.menu);
    }
}

TEST(SaveSlots, OnlyASavedSlotLoadsAndAnEmptyOneDoesNothingAtAll) {
    test::ContentFolder content(KitScenes());
    // Only slot 2 is marked as saved, with a time written by hand, so the label must come from the
    // stored text.
    Kit kit(content, 4, 1, [](PrefStore& p) {
        p.SetInt("Saved2", 1);
        p.SetString("TimeSave2", "1/2/2026 3:04:05 PM");
    });
    EXPECT_EQ(kit.labels[2]->text(), "Saved: 1/2/2026 3:04:05 PM");
    kit.menu->OnSaveLoad();
    // Counted after the slots screen is opened, so a sound from opening it does not matter.
    const int clicks = kit.Clicks();
    kit.menu->OnLoadGame(1);
    EXPECT_EQ(kit.Clicks(), clicks);
    EXPECT_FALSE(kit.prefs().HasKey("Load"));
    EXPECT_TRUE(kit.menu->SaveLoadParentObject->activeSelf());
    EXPECT_FALSE(kit.loader->isLoading);
    EXPECT_EQ(kit.labels[1]->text(), "Empty");

    kit.menu->OnLoadGame(2);
    EXPECT_EQ(kit.Clicks(), clicks + 1);
    // These two keys carry the choice into the next scene: Load says that a save is resumed, NmSav
    // which one.
    EXPECT_EQ(kit.prefs().GetInt("Load"), 1);
    EXPECT_EQ(kit.prefs().GetInt("NmSav"), 2);
    EXPECT_FALSE(kit.menu->SaveLoadParentObject->activeSelf());
    EXPECT_TRUE(kit.menu->LoadParentObject->activeSelf());
    EXPECT_TRUE(kit.menu->FoneLoad->activeSelf());
    EXPECT_TRUE(kit.loader->isLoading);
    kit.w->Tick(3);
    EXPECT_EQ(kit.w->app().Get<SceneManager>().active().name, "Game");
}

TEST(SaveSlots, TheNewGameEntryStoresAFreshStartAndLoads) {
    test::ContentFolder content(KitScenes());
    // Starts from 1, so the 0 read below must have been written by the menu entry.
    Kit kit(content, 1, 1, [](PrefStore& p) { p.SetInt("Load", 1); });
    kit.menu->OnLoadLevel();
    EXPECT_EQ(kit.prefs().GetInt("Load"), 0);
    EXPECT_FALSE(kit.menu->MenuParentObject->activeSelf());
    EXPECT_TRUE(kit.menu->LoadParentObject->activeSelf());
    kit.w->Tick(3);
    EXPECT_EQ(kit.w->app().Get<SceneManager>().active().name, "Game");
}

TEST(SaveSlots, ASlotTheSceneHasNoButtonForIsRefusedBeforeAnythingIsWritten) {
    test::ContentFolder content(KitScenes());
    Kit kit(content, 2, 3);
    // With two buttons the slots are 0 and 1, so 2 is the first number past the end and -1 lies
    // before the start.
    kit.saver->PlayerSaved(2);
    kit.saver->PlayerSaved(-1);
    // The whole store has to be empty, which also shows that starting the kit stores nothing.
    EXPECT_TRUE(kit.prefs().Keys().empty()) << testing::PrintToString(kit.prefs().Keys());
    EXPECT_NE(test::LogText(kit.w->log()).find("no slot 2"), std::string::npos)
        << test::LogText(kit.w->log());
    EXPECT_EQ(kit.Clicks(), 0);
}

TEST(SaveSlots, OptionsAreStoredAndApplied) {
    struct Case {
        float sound, graph, resolution;
        int quality;
        int width, height;  // 0: the resolution stays
    };
    // Between whole steps the graphics slider still picks a quality: 0.5 and 1.5 give 2, and 2.5
    // gives 4. The resolution slider at 1.5 picks nothing, so the screen keeps its size.
    const Case cases[] = {
        {0.25f, 0, 0, 1, 800, 600}, {1, 1.5f, 1, 2, 1280, 720},   {0.5f, 2.5f, 2, 4, 1600, 900},
        {0, 3, 3, 4, 1920, 1080},   {0.75f, 0.5f, 1.5f, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "graph " << c.graph << " resolution " << c.resolution);
        // A new folder for each row, or the options stored by the row before would be loaded at
        // the start.
        test::ContentFolder content(KitScenes());
        Kit kit(content, 1, 1);
        // No row sets this size, so finding it afterwards means the resolution was left alone.
        Screen::SetResolution(640, 480, false);
        kit.menu->OnOptions();
        EXPECT_TRUE(kit.menu->OptionsParentObject->activeSelf());
        kit.menu->SliderSound->SetValue(c.sound);
        kit.menu->SliderGraph->SetValue(c.graph);
        kit.menu->SliderResolut->SetValue(c.resolution);
        // Moved away from the origin, so that its return to 0 after saving can be seen.
        kit.menu->Obvod->rectTransform().anchoredPosition = {40, 50};
        kit.menu->SaveOptions();
        EXPECT_FLOAT_EQ(kit.prefs().GetFloat("SliderSound"), c.sound);
        EXPECT_FLOAT_EQ(kit.prefs().GetFloat("SliderGraph"), c.graph);
        EXPECT_FLOAT_EQ(kit.prefs().GetFloat("SliderResolut"), c.resolution);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.sound);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(Screen::width(), c.width ? c.width : 640);
        EXPECT_EQ(Screen::height(), c.height ? c.height : 480);
        EXPECT_EQ(kit.menu->Obvod->rectTransform().anchoredPosition.x, 0);
        EXPECT_FALSE(kit.menu->OptionsParentObject->activeSelf());
        EXPECT_TRUE(kit.menu->MenuParentObject->activeSelf());
    }
}

TEST(SaveSlots, TheMenuStartsWithTheStoredOptionsOnItsSliders) {
    test::ContentFolder content(KitScenes());
    Kit kit(content, 1, 1, [](PrefStore& p) {
        p.SetFloat("SliderSound", 0.4f);
        p.SetFloat("SliderGraph", 3);
        p.SetFloat("SliderResolut", 3);
    });
    EXPECT_FLOAT_EQ(kit.menu->SliderSound->value(), 0.4f);
    EXPECT_FLOAT_EQ(kit.menu->SliderGraph->value(), 3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    // The stored 3 gives quality 4 and a width of 1920, the same as saving the options with 3
    // does.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(Screen::width(), 1920);
}

TEST(SaveSlots, TheClockShowsHoursAndMinutesWithoutLeadingZeros) {
    struct Case {
        int hour, minute;
        const char* shown;
    };
    for (const Case& c :
         {Case{10, 5, "10:5"}, Case{7, 9, "7:9"}, Case{0, 0, "0:0"}, Case{23, 59, "23:59"}}) {
        EXPECT_EQ(Menu::ClockText({2026, 1, 1, c.hour, c.minute, 0}), c.shown);
    }
    test::ContentFolder content(KitScenes());
    Kit kit(content, 1, 1);
    EXPECT_EQ(kit.menu->TextTime->text(), "10:5");
    // In the twelve-hour text hour 0 becomes 12 AM and noon 12 PM. Minutes and seconds are padded
    // to two digits, month and day are not.
    EXPECT_EQ(Menu::SaveTimeText({2026, 3, 7, 0, 4, 5}), "3/7/2026 12:04:05 AM");
    EXPECT_EQ(Menu::SaveTimeText({2026, 3, 7, 12, 0, 0}), "3/7/2026 12:00:00 PM");
}

TEST(SaveSlots, MenuScreensSwitchAndTheHighlightFollowsTheHoveredEntry) {
    test::ContentFolder content(KitScenes());
    Kit kit(content, 1, 1);
    auto& entry = kit.w->Create("Entry");
    // The highlight takes its place from the entry's rectangle, so the entry needs a UI component.
    entry.AddComponent<Text>().rectTransform().anchoredPosition = {12, -30};
    kit.menu->OnObvodka(&entry);
    EXPECT_EQ(kit.menu->Obvod->rectTransform().anchoredPosition.y, -30);
    kit.menu->OnObvodka2(&entry);
    EXPECT_EQ(kit.menu->Obvod2->rectTransform().anchoredPosition.x, 12);
    EXPECT_EQ(test::CountOf(kit.w->trace(), "sound-played", "Main Camera"), 2);
    kit.menu->OnCredits();
    EXPECT_TRUE(kit.menu->CreditsParentObject->activeSelf());
    EXPECT_FALSE(kit.menu->MenuParentObject->activeSelf());
    kit.menu->OnExitCredits();
    EXPECT_FALSE(kit.menu->CreditsParentObject->activeSelf());
    EXPECT_TRUE(kit.menu->MenuParentObject->activeSelf());
    // Hovering left it at -30; leaving the credits puts it back at the top of the list.
    EXPECT_EQ(kit.menu->Obvod->rectTransform().anchoredPosition.y, 0);
    kit.menu->OnSaveLoad();
    EXPECT_TRUE(kit.menu->SaveLoadParentObject->activeSelf());
    kit.menu->ExitSaveLoad();
    EXPECT_FALSE(kit.menu->SaveLoadParentObject->activeSelf());
    EXPECT_TRUE(kit.menu->MenuParentObject->activeSelf());
}

TEST(SaveSlots, EscapeTogglesThePauseMenuTheWalkingAndTheCursor) {
    test::ContentFolder content(KitScenes());
    Kit kit(content, 1, 1);
    auto& canvas = kit.w->Create("MenuCanvas");
    canvas.SetActive(false);
    // The cursor reads the canvas before the pause menu toggles it, as the scenes order them.
    auto& cursors = kit.w->Create("Cursors").AddComponent<game::Cursors>();
    auto& pause = kit.w->Create("Pause").AddComponent<game::OnMenu>();
    pause.MenuCanvas = &canvas;
    pause._Menu = kit.menu;
    cursors._OnMenu = &pause;
    kit.w->Tick();
    EXPECT_FALSE(Cursor::visible());
    auto* walking = kit.player->GetComponent<framework::FirstPersonController>();

    // Opened first, so that the pause has to bring the menu back from the options to its main
    // list.
    kit.menu->OnOptions();
    test::Key(kit.w->app(), KeyCode::Escape, true);
    kit.w->Tick();
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_FALSE(walking->enabled());
    // The cursor changes in the same tick as the canvas, although it reads the canvas before the
    // toggle.
    EXPECT_TRUE(Cursor::visible());
    EXPECT_TRUE(kit.menu->MenuParentObject->activeSelf());
    EXPECT_FALSE(kit.menu->OptionsParentObject->activeSelf());
    // The key counts as held until it is released here; without that the next call would not be a
    // new press.
    test::Key(kit.w->app(), KeyCode::Escape, false);
    kit.w->Tick();
    EXPECT_TRUE(canvas.activeSelf()) << "only the press toggles";

    test::Key(kit.w->app(), KeyCode::Escape, true);
    kit.w->Tick();
    EXPECT_FALSE(canvas.activeSelf());
    EXPECT_TRUE(walking->enabled());
    EXPECT_FALSE(Cursor::visible());
}

TEST(SaveSlots, TheLoadEntryShowsOnceAnySlotWasSaved) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        test::ContentFolder content(KitScenes());
        Kit kit(content, 1, 1, [&](PrefStore& p) {
            // The same key PlayerSaved sets to 1, whichever slot it saves.
            if (saved) p.SetInt("Sav", 1);
        });
        auto& text = kit.w->Create("LoadText");
        text.SetActive(false);
        auto& button = kit.w->Create("LoadButt").AddComponent<game::LoadButt>();
        button.TextLoad = &text;
        kit.w->Tick();
        EXPECT_EQ(text.activeSelf(), saved);
    }
}

// ---------------------------------------------------------------------------------------------
// A save is one transaction: a game killed at any moment while saving leaves each slot as one
// whole save, the last one it finished or the one it was writing.

namespace {

// The child goes on from the step slot 3 holds: step k stands at (k, 2k, -k) with triggers 0 to
// k % 6 used up, saves slot 3 in a fresh game and reports each finished save on `out`.
[[noreturn]] void SaveForever(const test::ContentFolder& content, int out) {
    int k = 0;
    {
        // The block closes this store before the first Kit opens the same file.
        PrefStore peek(content.dir() / "data" / "prefs.sqlite");
        // A slot that was never saved reads as 0, so the first step is 1.
        k = static_cast<int>(peek.GetFloat("LoadX3"));
    }
    for (++k;; ++k) {
        // A new game for each step brings the triggers back and clears the flags, which a save
        // only adds to. Step 5 uses up six triggers, but step 6 only trigger 0.
        Kit kit(content, 4, 6);
        for (int i = 0; i <= k % 6; ++i) kit.UseTrigger(i);
        kit.player->transform().SetPosition(
            {static_cast<float>(k), static_cast<float>(2 * k), static_cast<float>(-k)});
        kit.saver->PlayerSaved(3);
        // _exit ends the child at once, without the exit handlers and test reporting it shares
        // with the parent through fork. The code 2 or 3 shows up in the parent's status message.
        if (kit.prefs().HasUnsavedChanges()) _exit(2);
        // Written only after the save is finished, so a number in the pipe is a promise that the
        // step is stored. An int is small enough for a pipe to take it whole or not at all.
        if (write(out, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(3);
    }
}

// The step whose save slot 3 holds whole (0: never saved), or -1 when its keys mix two saves.
int SavedStep(const PrefStore& s) {
    // Without "Saved3" the slot must hold nothing else; a position or a flag on its own would be
    // part of a save.
    if (!s.HasKey("Saved3")) return s.HasKey("LoadX3") || s.HasKey("NmN30") ? -1 : 0;
    const int k = static_cast<int>(s.GetFloat("LoadX3"));
    // The coordinates are derived from the same k, so a position mixed from two steps does not
    // fit. The steps are small whole numbers that a float holds exactly, so they can be compared
    // directly.
    if (k <= 0 || s.GetInt("Saved3") != 1 || s.GetFloat("LoadY3") != 2.0f * k ||
        s.GetFloat("LoadZ3") != -1.0f * k || s.GetInt("Sav") != 1 ||
        s.GetString("TimeSave3").empty())
        return -1;
    // For k = 8, k % 6 is 2: flags 0 to 2 must be 1 and flags 3 to 5 must be 0.
    for (int i = 0; i < 6; ++i)
        if (s.GetInt("NmN3" + std::to_string(i)) != (i <= k % 6 ? 1 : 0)) return -1;
    return k;
}

}  // namespace

TEST(SaveSlots, AGameKilledWhileSavingLeavesTheSlotWhole) {
    test::ContentFolder content(KitScenes());
    const unsigned seed = std::random_device{}();
    // Shown with a failure, so the same delays can be tried again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int state = 0;  // the step found after the previous kill
    int roundsWithSaves = 0;
    int firstSaveUs = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The child has its own copy of `content`, but _exit and SIGKILL both end it without
        // running destructors, so the folder stays for the parent.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(content, fds[1]);
        }
        // The parent must give up its copy of the writing end, or the read loop below would wait
        // forever after the child's death.
        close(fds[1]);
        if (round == 0) {
            // The first round waits for the first finished save, so the kills of the others land
            // around the time a save takes on this machine (much longer under the sanitizers).
            const auto start = std::chrono::steady_clock::now();
            pollfd ready{fds[0], POLLIN, 0};
            poll(&ready, 1, 30000);
            firstSaveUs = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
        } else {
            // For a first save after 20 ms the kill falls 10 to 50 ms into the round, so some land
            // before a save, some during one and some after several.
            std::this_thread::sleep_for(std::chrono::microseconds(firstSaveUs / 2 + delayUs(rng)));
        }
        // SIGKILL cannot be caught, so the child gets no chance to finish or undo its write.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing else has the store open when it is read
        // below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, status " << status;
        int reported = state, k = 0;
        // What the child wrote before its death is still in the pipe; the loop ends when the pipe
        // is empty and its writing end closed.
        while (read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) {
            // The child goes on from the step left in the store, so its first report must be state
            // + 1 and each later one must be one higher.
            ASSERT_EQ(k, reported + 1) << "the child skipped a step";
            reported = k;
        }
        close(fds[0]);
        if (reported > state) ++roundsWithSaves;

        // Opens the file as the next game would after the kill, including any recovery the
        // database needs.
        PrefStore store(content.dir() / "data" / "prefs.sqlite");
        const int found = SavedStep(store);
        ASSERT_GE(found, 0) << "slot 3 mixes two saves: " << testing::PrintToString(store.Keys());
        // If the last report was 7, the store may hold 7, or 8 when the kill came after the save
        // but before its report. Less than 7 means that a finished save is missing.
        EXPECT_GE(found, reported) << "a finished save was lost";
        EXPECT_LE(found, reported + 1) << "the slot holds a save that was never started";
        // Takes the step found, not the one reported: the next child starts from the store, and
        // the check for skipped steps depends on the same number.
        state = found;
    }
    // If each child died before its first save, the checks above would pass on an empty slot.
    EXPECT_GT(roundsWithSaves, 0) << "no child got far enough to save; the test proved nothing";
}
