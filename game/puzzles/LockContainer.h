#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/puzzles/LockActions.h"

namespace game {

// The hinge between a locked thing in a level (a safe, a bomb, a door) and its close-up
// puzzle. Used while locked, it copies the puzzle template at the player's position and hides
// the player; once a puzzle has opened it, using it runs the success actions. While a puzzle is
// up the player's camera is off and the on-screen controls ignore touches; AnimateContainer
// gives them back and plays the opening clip and sound.
class LockContainer : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::GameObject> lockobj;
    engine::Ref<engine::GameObject> PlayerCamera;
    engine::Ref<engine::GameObject> PanelrootPause;
    engine::Ref<engine::GameObject> PanelrootRun;
    engine::Ref<engine::GameObject> PanelrootForvard;
    engine::Ref<engine::GameObject> PanelrootTouch;
    engine::Ref<engine::GameObject> CameraPanelroot;
    bool locked = true;
    engine::Ref<engine::AudioClip> soundLocked;
    engine::Ref<engine::AudioClip> soundActivate;
    std::string activatorTag = "Player";
    engine::Ref<engine::GameObject> activator;
    std::vector<ActivateFunctions> activateFunctions;
    std::string activateAnimation = "Take 001";
    std::vector<FailFunctions> failFunctions;
    int index = 0;
    std::string requiredTool;
    std::string controlsType;

    virtual ~LockContainer() = default;

    virtual void Start();
    virtual void ManualActivate();
    virtual void Activate();
    virtual void FailActivate();
    virtual void AnimateContainer();
    virtual bool CheckRequiredTool();

    // Set by ManualActivate; nothing reads it.
    bool manualDetect = false;

    // The player's camera and the five on-screen controls' colliders, on or off (a puzzle
    // closed without opening the container gives them back through it).
    void SetControls(bool on);

    static void Describe(engine::ClassBuilder<LockContainer>& c);
};

}  // namespace game
