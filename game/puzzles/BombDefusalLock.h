#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

// A connection of the panel lock: a plug and where it goes. Data only.
struct Plugs {
    engine::Ref<engine::Transform> plug;
    engine::Ref<engine::Transform> connectsTo;

    static void Describe(engine::ClassBuilder<Plugs>& c) {
        c.field("plug", &Plugs::plug).field("connectsTo", &Plugs::connectsTo);
    }
};

// The close-up of a bomb with a running countdown, defused by cutting wires. The wires and
// their colours are shuffled every time; by colour one role defuses, one sets the bomb off and
// one speeds the countdown up. The outcome goes to the lock container of the guarded object.
class BombDefusalLock : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Transform> cameraObject;
    engine::Ref<engine::Transform> cutterObject;
    std::string cutterAnimation = "SnipSnip";
    engine::Ref<engine::Transform> timerObject;
    engine::Ref<engine::Transform> beeperObject;
    std::vector<engine::Ref<engine::Transform>> wires;
    engine::Ref<engine::Transform> currentWire;
    int winWiresCount = 1;
    int failWiresCount = 1;
    int timerWiresCount = 1;
    int cutsToWin = 1;
    int cutsToFail = 1;
    float timerSpeedChange = 1.1f;
    float timeLeft = 99;
    float timerSpeed = 1;
    std::vector<engine::Color> wireColors;
    float beeperCount = 1;
    engine::Ref<engine::Shader> highlightShader;
    engine::Ref<engine::Shader> tempShader;
    float rotateSpeed = 300;
    float rotateFailSpeed = 3;
    float rotateFailTime = 1;
    float wireCutTime = 1;
    float wireCutTimeCount = 0;
    bool isCuttingWire = false;
    int minutes = 0;
    int seconds = 0;
    bool success = false;
    bool failure = false;
    engine::Ref<engine::Transform> lockParent;
    engine::Ref<engine::GameObject> activator;
    engine::Ref<engine::AudioClip> soundCut;
    engine::Ref<engine::AudioClip> soundBeep;
    engine::Ref<engine::AudioClip> soundFail;
    engine::Ref<engine::AudioClip> soundUnlock;
    // The overlay skin of the close-up's texts; empty: the default skin.
    engine::Ref<engine::GUISkinAsset> GUISkin;
    std::string controlsType;

    static constexpr const char* kHelpText =
        "Click on a wire to cut it. Choose the correct color to disarm the bomb and be careful "
        "not to cut \nthe wrong wire. Hold the Middle Mouse Button to rotate the bomb and get a "
        "better view of the wires.";

    // In-place shuffles: from the last index down, each element swaps with one drawn from
    // before it, so none stays where it was.
    static void RandomizeBuiltinArray(std::vector<engine::Ref<engine::Transform>>& array);
    static void RandomizeBuiltinArrayColor(std::vector<engine::Color>& array);
    // The countdown's text: minutes, seconds and tenths ("01:39:0").
    static std::string FormatTime(float timeLeft);

    void Start();
    void Update();
    void OnGUI();

    void StartCutting();
    engine::Sequence StopCutting(float delay);
    engine::Sequence HighlightObject(engine::Ref<engine::Transform> target, float beepTime);
    engine::Sequence MoveTo(engine::Ref<engine::Transform> movedObject, engine::Vec3 targetPosition,
                            float moveTime);
    engine::Sequence Unlock();
    engine::Sequence Fail();
    void Exit();

    static void Describe(engine::ClassBuilder<BombDefusalLock>& c);

  private:
    void AssignRoles();
    void Countdown(float dt);
    void Orbit(float dt);
    void Point(float dt);
    // A finger that lands on a wire picks it (the engine's tap rule, through the bomb's own
    // camera) and starts the cut, which then runs on without the finger.
    void TapWire();
    void Select(engine::Transform& wire);
    void Cut();
    bool decided() const { return success || failure; }
    void SetCutterSpeed(float speed);
    static engine::Material& MaterialOf(engine::Transform& t);
    bool tapCut_ = false;
};

}  // namespace game
