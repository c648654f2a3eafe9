#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

// The close-up of a safe opened by ear: a dial turned with a finger on the left of the screen,
// a stethoscope slid with a finger on the right. The nearer the stethoscope to the hidden sweet
// spot and the stiller it is held, the louder the dial. The combination's numbers are found in
// alternating directions; too far the wrong way starts again. The last number opens the safe
// through its lock container.
class SafeCrackLock : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Transform> stethoscope;
    engine::Ref<engine::Transform> hotspotObject;
    float focus = 0;
    engine::Ref<engine::Transform> dial;
    float dialSpeed = 100;
    float dialTarget = 0;
    engine::Vec3 hotspot{};
    float hotspotRange = 0.05f;
    float hotspotFalloff = 0.1f;
    std::vector<int> sequence;
    int sequenceIndex = 0;
    int direction = 1;
    float dialReset = 20;
    float dialResetCount = 0;
    int lockState = 0;
    bool randomHotspot = true;
    engine::Ref<engine::Transform> lockParent;
    float cameraOffset = 2;
    engine::Ref<engine::GameObject> activator;
    engine::Ref<engine::AudioClip> soundTurn;
    engine::Ref<engine::AudioClip> soundClick;
    engine::Ref<engine::AudioClip> soundReset;
    engine::Ref<engine::AudioClip> soundUnlock;
    // The overlay skin of the close-up's texts; empty: the default skin.
    engine::Ref<engine::GUISkinAsset> GUISkin;
    engine::Rect abortRect{0, 0, 100, 50};
    std::string abortText = "Abort";
    std::string controlsType;
    bool touchStethoscope = false;
    int touchStethoscopeIndex = -1;
    bool touchDial = false;
    int touchDialIndex = -1;

    static constexpr const char* kHelpText =
        "Move the stethoscope (Swipe right side of the screen) while turning the dial (Swipe "
        "left side of the screen) until you find the spot with the highest click sound. Then "
        "turn the dial either left or right until you hear a louder click, then turn the other "
        "way until you hear another click, and so on until the sequence is complete and the "
        "safe is unlocked.";

    // The dial number at an angle: the nearest whole number of 3.6 degree steps, halves to
    // the even neighbour. 0 and 100 are the same position.
    static int DialNumber(float angle);
    // Loudness of the dial for a stethoscope at distance d from the sweet spot.
    static float Loudness(float d, float range, float falloff);

    // The player's camera is looked up as the close-up wakes: its container makes the copy while
    // the player is still up and hides the player right after, before the copy starts. The
    // camera tagged "Suka" if there is one, else the one the safe's container switched off.
    void Awake();
    void Start();
    void Update();
    void OnGUI();

    void DialLeft(float multiplier);
    void DialRight(float multiplier);
    void DialRotate();
    engine::Sequence Unlock();
    void Exit();
    void Reset();
    void CheckTouch();

    static void Describe(engine::ClassBuilder<SafeCrackLock>& c);

  private:
    // The touch that the stethoscope or dial reads this frame: touch 0 with one finger down,
    // the assigned one with two; -1 otherwise.
    static int ReadTouch(int assigned);
    void FindPlayerCamera();
    void CheckNumber();
    void Step();
    engine::AudioSource& Source();
};

}  // namespace game
