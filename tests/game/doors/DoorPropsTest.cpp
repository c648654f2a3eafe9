// One-shot door props: the door that slams at the start, the painting, the coffin lid, the door
// note and the blocker swap.
#include <gtest/gtest.h>

#include "game/doors/DoorProps.h"
#include "tests/game/doors/DoorRig.h"

using namespace engine;
using doortest::DoorWorld;

namespace {

// Checks five small components, each wired by hand to the rig's hinge, clips and sounds or to
// plain objects made for the test. A component is set off by being activated, by a Picap message
// or by a direct call, and the test then reads which objects are active and what the trace
// recorded. Where a change must wait for the 1 s clip, the state is read at about 0.9 s and again
// at about 1.1 s, so a change that comes early or late fails.
TEST(AnimationDoorCloseOPen, SlamsAtTheStartAndClosesThePortalOnlyWhenTheClipEnds) {
    DoorWorld d;
    // The rig's portal starts closed, so without this the final check would pass even if the
    // component did nothing.
    d.portal.open = true;
    GameObject& host = d.w.Create("Slammer");
    // The host stays inactive while its references are set, because the component acts as soon as
    // it starts. Activating it last makes the slam begin with everything linked.
    host.SetActive(false);
    auto& slam = host.AddComponent<game::AnimationDoorCloseOPen>();
    slam.ObjectRootAnimation = &d.hinge;
    slam.SaundObjectPlay = d.hinge.GetComponent<AudioSource>();
    slam.SaundPlay = &d.slam;
    slam.AnimationPlay = &d.close;
    slam.volume = 0.6f;
    slam.OccluBox = &d.portal;
    host.SetActive(true);
    d.w.Tick();
    EXPECT_EQ(d.Played("sound-played", "slam x0.6"), 1);
    EXPECT_EQ(d.Played("animation-played", "close"), 1);
    d.RunFor(0.9);
    EXPECT_TRUE(d.portal.open) << "the view stays open while the door swings";
    d.RunFor(0.2);
    EXPECT_FALSE(d.portal.open);
    // The clip turns the hinge from 90 degrees back to 0, which puts the leaf in the way of the
    // ray again.
    EXPECT_TRUE(DoorWorld::Blocked());
}

TEST(CartinaOpenDoor, SwapsThePaintingsOnlyAfterTheClip) {
    DoorWorld d;
    auto& c = d.w.Create("Cartina").AddComponent<game::CartinaOpenDoor>();
    c.KartinaPhisix = &d.w.Create("KartinaPhisix");
    c.Kartina1 = &d.w.Create("Kartina1");
    c.DoorAnimationRoot = &d.hinge;
    c.openCartina = &d.w.Create("CartinaSound").Add<AudioSource>();
    c.openSound = &d.creak;
    c.DoorOpen = &d.open;
    c.DoorCloseOFF = &d.w.Create("DoorCloseOFF");
    c.KartinaPhisix->SetActive(false);
    d.w.Tick();
    c.gameObject().SendMessage("Picap");
    d.RunFor(0.9);
    EXPECT_TRUE(c.Kartina1->activeSelf());
    EXPECT_FALSE(c.KartinaPhisix->activeSelf());
    EXPECT_TRUE(c.DoorCloseOFF->activeSelf());
    // The sound belongs to the end of the clip, unlike the door family, where it starts together
    // with the motion.
    EXPECT_EQ(d.Played("sound-played", "creak"), 0);
    d.RunFor(0.2);
    EXPECT_FALSE(c.Kartina1->activeSelf());
    EXPECT_TRUE(c.KartinaPhisix->activeSelf());
    EXPECT_FALSE(c.DoorCloseOFF->activeSelf());
    // A detail with no volume suffix is a play at full volume; quieter plays read like "creak
    // x0.4".
    EXPECT_EQ(d.Played("sound-played", "creak"), 1) << "full volume";
    EXPECT_FALSE(DoorWorld::Blocked());
}

// Most effects must come at once with the message, with no Tick in between. Only CubAlma waits for
// the lid's clip.
TEST(GrobOpenL9, OpensTheLidWithThunderChangesTheMusicAndCannotBeUsedAgain) {
    DoorWorld d;
    auto& g = d.w.Create("Grob").AddComponent<game::GrobOpenL9>();
    g.GrobAnimationRoot = &d.hinge;
    g.GrobOFFpicap = &d.handle;
    g.GrobOpen = &d.open;
    g.openSound = &d.creak;
    g.openvolum = 0.4f;
    g.AlmaCUB = &d.w.Create("AlmaCUB");
    g.Grom = &d.w.Create("Grom").Add<AudioSource>();
    g.GromSaund = &test::AddClip(d.w.app(), "thunder");
    auto& music = d.w.Create("Music").Add<AudioSource>();
    music.clip = &test::AddClip(d.w.app(), "calm", 60);
    // A looping 60 s clip is sure to be playing still when the message arrives, so the test sees a
    // change of running music.
    music.loop = true;
    g.Level = &music;
    g.SmaneSaund = &test::AddClip(d.w.app(), "dread", 60);
    g.CubAlma = &d.w.Create("CubAlma");
    g.DoorOpen = &d.w.Create("DoorOpen");
    g.DoorClose = &d.w.Create("DoorClose");
    // AlmaCUB and CubAlma are two different objects despite their names: the first appears with
    // the message, the second after the clip.
    g.AlmaCUB->SetActive(false);
    g.CubAlma->SetActive(false);
    g.DoorClose->SetActive(false);
    d.w.Tick();
    g.gameObject().SendMessage("Picap");
    EXPECT_FALSE(g.DoorOpen->activeSelf());
    EXPECT_TRUE(g.DoorClose->activeSelf());
    EXPECT_TRUE(g.AlmaCUB->activeSelf());
    EXPECT_FALSE(d.HandleOn(d.handle)) << "the lid's handle is off for good";
    EXPECT_EQ(d.Played("sound-played", "creak x0.4"), 1);
    // The thunder is played with openvolum as well, so changing that field alters both sounds.
    EXPECT_EQ(d.Played("sound-played", "thunder x0.4"), 1);
    EXPECT_EQ(d.Played("animation-played", "open"), 1);
    EXPECT_TRUE(music.isPlaying());
    // Changing the clip alone would not be enough: the source must also be playing after the swap,
    // which the line above checks.
    EXPECT_EQ(music.clip.get()->name, "dread");
    d.RunFor(0.9);
    EXPECT_FALSE(g.CubAlma->activeSelf());
    d.RunFor(0.2);
    EXPECT_TRUE(g.CubAlma->activeSelf());
    // Checked again after the clip, because the door family switches its handles back on at that
    // point and this lid must not.
    EXPECT_FALSE(d.HandleOn(d.handle));
}

TEST(DoorCloseL5, ShowsItsNoteOnceAndOnlyWhenTheSceneLeftTheDoorOpen) {
    struct Case {
        bool dclosed;
        bool noteShown;
    } cases[] = {{true, false}, {false, true}};
    // With dclosed true from the start, Picap does nothing. With false, it shows the note and sets
    // dclosed to true, which is what blocks the second use.
    for (auto& c : cases) {
        DoorWorld d;
        auto& n = d.w.Create("Door5").AddComponent<game::DoorCloseL5>();
        n.Zametka = &d.w.Create("Zametka");
        n.Zametka->SetActive(false);
        n.dclosed = c.dclosed;
        d.w.Tick();
        n.Picap();
        EXPECT_EQ(n.Zametka->activeSelf(), c.noteShown) << c.dclosed;
        EXPECT_TRUE(n.dclosed);
        // The note is hidden by hand, so a second showing would be visible.
        n.Zametka->SetActive(false);
        n.Picap();
        EXPECT_FALSE(n.Zametka->activeSelf()) << "once";
    }
}

TEST(DoorAntiBlook, SwapsTheBlockerForTheLockedSound) {
    DoorWorld d;
    auto& b = d.w.Create("Anti").AddComponent<game::DoorAntiBlook>();
    b.DoorClose = &d.w.Create("Blocker");
    b.DoorSaunLock = &d.w.Create("LockSound");
    // Starts in the opposite state to the one expected, so the final check proves a change.
    b.DoorSaunLock->SetActive(false);
    d.w.Tick();
    b.gameObject().SendMessage("Picap");
    EXPECT_FALSE(b.DoorClose->activeSelf());
    EXPECT_TRUE(b.DoorSaunLock->activeSelf());
}

}  // namespace
