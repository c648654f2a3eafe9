/*
 * Drives three linked switches as sequences: a use starts a flip, waits for its clip, then updates
 * that switch's dclosed flag and the doors. Switches 1 and 3 are independent until both are open,
 * which turns AIStart on. Switch 2 runs the same reset whether it opens or closes, and that reset
 * reads the other two flags to decide which levers still have to swing back.
 */
#include "game/puzzles/FusionBOXL4.h"

namespace game {

using namespace engine;

// F1Open and F1Close serve all three switches; only the animated root and the use collider differ.
// The collider stays off until the calling sequence turns it on again.
float FusionBOXL4::Flip(GameObject& root, GameObject& use, bool opening) {
    use.GetComponentRef<Collider>()->SetEnabled(false);
    AudioSource& src = *root.GetComponentRef<AudioSource>();
    src.clip = opening ? openSound : closeSound;
    src.PlayOneShot(src.clip, opening ? openvolum : closevolum);
    Animation& anim = *root.GetComponentRef<Animation>();
    const Ref<AnimationClip>& clip = opening ? F1Open : F1Close;
    anim.clip = clip;
    anim.AddClip(clip.get());
    anim.Play();
    return clip->length;
}

Sequence FusionBOXL4::Open1() {
    co_await Wait(Flip(*F1AnimationRoot, *DoorOFFpicap1, true));
    dclosed1 = false;
    DoorClose1->SetActive(false);
    DoorCloseDv1->SetActive(true);
    DoorOFFpicap1->GetComponentRef<Collider>()->SetEnabled(true);
    // Has to follow the change of dclosed1, since the check reads that flag.
    AIStartO();
}

// Leaves DoorCloseDv1 as it is; only the reset of switch 2 turns it off.
Sequence FusionBOXL4::Close1() {
    co_await Wait(Flip(*F1AnimationRoot, *DoorOFFpicap1, false));
    dclosed1 = true;
    DoorClose1->SetActive(true);
    DoorOFFpicap1->GetComponentRef<Collider>()->SetEnabled(true);
}

Sequence FusionBOXL4::Open3() {
    co_await Wait(Flip(*F3AnimationRoot, *DoorOFFpicap3, true));
    dclosed3 = false;
    DoorClose2->SetActive(false);
    DoorCloseDv1->SetActive(true);
    DoorOFFpicap3->GetComponentRef<Collider>()->SetEnabled(true);
    AIStartO();
}

Sequence FusionBOXL4::Close3() {
    co_await Wait(Flip(*F3AnimationRoot, *DoorOFFpicap3, false));
    dclosed3 = true;
    DoorClose2->SetActive(true);
    DoorOFFpicap3->GetComponentRef<Collider>()->SetEnabled(true);
}

Sequence FusionBOXL4::Open2() {
    co_await Wait(Flip(*F2AnimationRoot, *DoorOFFpicap2, true));
    dclosed2 = false;
    // The reset also turns this switch's collider back on, so no line here does.
    co_await StartSequence(Switch2Reset());
}

Sequence FusionBOXL4::Close2() {
    co_await Wait(Flip(*F2AnimationRoot, *DoorOFFpicap2, false));
    dclosed2 = true;
    co_await StartSequence(Switch2Reset());
}

// The doors return before the levers move. With 1 and 3 both open, Close1 starts at once and
// Close3 half a second later; neither is awaited, so this sequence can end while they still swing.
Sequence FusionBOXL4::Switch2Reset() {
    DoorClose1->SetActive(true);
    DoorClose2->SetActive(true);
    DoorCloseDv1->SetActive(false);
    DoorOFFpicap2->GetComponentRef<Collider>()->SetEnabled(true);
    if (!dclosed1) StartSequence(Close1());
    co_await Wait(0.5);
    // Read after the pause, so the state of switch 3 at that moment counts.
    if (!dclosed3) StartSequence(Close3());
}

// Open1 and Open3 both call this, so whichever finishes second starts AIStart, in either order.
// Closing a switch later does not turn it off.
void FusionBOXL4::AIStartO() {
    if (!dclosed1 && !dclosed3) AIStart->SetActive(true);
}

void FusionBOXL4::Describe(ClassBuilder<FusionBOXL4>& c) {
    using F = FusionBOXL4;
    c.field("F1AnimationRoot", &F::F1AnimationRoot)
        .field("F2AnimationRoot", &F::F2AnimationRoot)
        .field("F3AnimationRoot", &F::F3AnimationRoot)
        .field("F1Open", &F::F1Open)
        .field("F1Close", &F::F1Close)
        .field("dclosed1", &F::dclosed1)
        .field("dclosed2", &F::dclosed2)
        .field("dclosed3", &F::dclosed3)
        .field("openSound", &F::openSound)
        .field("closeSound", &F::closeSound)
        .field("openvolum", &F::openvolum)
        .field("closevolum", &F::closevolum)
        .field("DoorClose1", &F::DoorClose1)
        .field("DoorClose2", &F::DoorClose2)
        .field("DoorOFFpicap1", &F::DoorOFFpicap1)
        .field("DoorOFFpicap2", &F::DoorOFFpicap2)
        .field("DoorOFFpicap3", &F::DoorOFFpicap3)
        .field("DoorCloseDv1", &F::DoorCloseDv1)
        .field("AIStart", &F::AIStart)
        .method("opendoor1", &F::opendoor1)
        .method("opendoor2", &F::opendoor2)
        .method("opendoor3", &F::opendoor3)
        .method("Open1", &F::Open1)
        .method("Close1", &F::Close1)
        .method("Open2", &F::Open2)
        .method("Close2", &F::Close2)
        .method("Open3", &F::Open3)
        .method("Close3", &F::Close3)
        .method("AIStartO", &F::AIStartO);
}

}  // namespace game
