/*
 * Hands control between the player and a close-up puzzle. Activate first takes the player's camera
 * and on-screen controls away, then goes one of three ways: success actions when unlocked, a
 * refusal sound when there is no puzzle, or a fresh puzzle copy with the player switched off. A
 * solved puzzle clears locked and calls Activate again, which then takes the first way.
 * AnimateContainer is what returns the controls after an opening.
 */
#include "game/puzzles/LockContainer.h"

namespace game {

using namespace engine;

void LockContainer::Start() {
    controlsType = "android";
    Log::Info(controlsType);
    thisTransform = &transform();
    activator = GameObject::FindWithTag(activatorTag);
    // The four further puzzle kinds that carry a required tool are not built in this game; a
    // template with the safe or the bomb puzzle leaves requiredTool as the scene set it.
}

void LockContainer::ManualActivate() {
    manualDetect = true;
}

void LockContainer::SetControls(bool on) {
    PlayerCamera->GetComponentRef<Camera>()->SetEnabled(on);
    for (Ref<GameObject>* panel :
         {&PanelrootPause, &PanelrootRun, &PanelrootForvard, &PanelrootTouch, &CameraPanelroot})
        (*panel)->GetComponentRef<Collider>()->SetEnabled(on);
}

void LockContainer::Activate() {
    // Controls go off before any branch. The refusal branch gives them back itself; the unlocked
    // branch leaves that to AnimateContainer.
    SetControls(false);
    if (!locked) {
        RunLockActions(activateFunctions);
        return;
    }
    if (!lockobj) {
        Log::Info("");
        SetControls(true);
        GetComponentRef<AudioSource>()->PlayOneShot(soundLocked);
        return;
    }
    // The player stays inactive while a copy is up, so using the container again ends here instead
    // of making a second copy.
    if (!activator->activeSelf()) return;
    CheckRequiredTool();
    // Templates wait switched off in the level; the copy comes up on.
    GameObject& copy = Instantiate(*lockobj, activator->transform().position(), Quat::identity());
    copy.SetActive(true);
    // Comes last because the copy is placed at the activator's position.
    activator->SetActive(false);
}

void LockContainer::FailActivate() {
    RunLockActions(failFunctions);
}

void LockContainer::AnimateContainer() {
    // Runs ahead of the early return, so the player gets the controls back even when there is no
    // Animation or a clip is already playing.
    SetControls(true);
    Animation* anim = GetComponent<Animation>();
    // A clip in progress is neither restarted nor given its sound a second time.
    if (!anim || anim->isPlaying()) return;
    if (!activateAnimation.empty())
        anim->Play(activateAnimation);
    else
        anim->Play();
    if (soundActivate) GetComponentRef<AudioSource>()->PlayOneShot(soundActivate);
}

bool LockContainer::CheckRequiredTool() {
    if (requiredTool.empty()) return true;
    if (!lockobj) return false;
    return true;
}

void LockContainer::Describe(ClassBuilder<LockContainer>& c) {
    c.field("thisTransform", &LockContainer::thisTransform)
        .field("lockobj", &LockContainer::lockobj)
        .field("PlayerCamera", &LockContainer::PlayerCamera)
        .field("PanelrootPause", &LockContainer::PanelrootPause)
        .field("PanelrootRun", &LockContainer::PanelrootRun)
        .field("PanelrootForvard", &LockContainer::PanelrootForvard)
        .field("PanelrootTouch", &LockContainer::PanelrootTouch)
        .field("CameraPanelroot", &LockContainer::CameraPanelroot)
        .field("locked", &LockContainer::locked)
        .field("soundLocked", &LockContainer::soundLocked)
        .field("soundActivate", &LockContainer::soundActivate)
        .field("activatorTag", &LockContainer::activatorTag)
        .field("activator", &LockContainer::activator)
        .field("activateFunctions", &LockContainer::activateFunctions)
        .field("activateAnimation", &LockContainer::activateAnimation)
        .field("failFunctions", &LockContainer::failFunctions)
        .field("index", &LockContainer::index)
        .field("requiredTool", &LockContainer::requiredTool)
        .field("controlsType", &LockContainer::controlsType)
        .method("ManualActivate", &LockContainer::ManualActivate)
        .method("Activate", &LockContainer::Activate)
        .method("FailActivate", &LockContainer::FailActivate)
        .method("AnimateContainer", &LockContainer::AnimateContainer);
}

}  // namespace game
