#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"

namespace game {

// Footsteps that match the surface under the player while a movement key is held.
class FootStepSound : public engine::Behaviour {
  public:
    engine::RaycastHit hit;  // the last ground ray's result
    engine::Ref<engine::GameObject> RayGo;
    std::vector<engine::Ref<engine::AudioClip>> clipsMetal;
    std::vector<engine::Ref<engine::AudioClip>> clipsTree;
    std::vector<engine::Ref<engine::AudioClip>> clipsGrass;
    std::vector<engine::Ref<engine::AudioClip>> clipsDirt;
    std::vector<engine::Ref<engine::AudioClip>> clipsWater;
    float dist = 2;
    int go = 0, go1 = 0, go2 = 0, go3 = 0, go4 = 0;  // Metal, Tree, Grass, Dirt, Water entered
    engine::Ref<engine::AudioSource> AS;
    float PitchWalk = 1;
    float PitchRun = 1;

    void Update();
    static void Describe(engine::ClassBuilder<FootStepSound>& c);
};

class Shake;

// The shake counter's display.
struct ShakeView {
    engine::Ref<engine::Text> counter;

    void Initialize(Shake& shake);
    void UpdateText(int count);
    static void Describe(engine::ClassBuilder<ShakeView>& c);
};

// Counts how often the device is shaken, at most once per measuring period, and keeps the
// count in the preference store. One lives for the whole run; later copies remove themselves.
class Shake : public engine::Behaviour {
  public:
    ShakeView view;
    static engine::Ref<Shake> instance;
    float measuredPeriod = 0.5f;
    float accelerationThreshold = 1.2f;
    float timer = 0;
    std::vector<engine::AccelerationEvent> acceleration;  // this period's events, newest last
    int accelerationCounter = 0;
    engine::Event<int> OnUpdateAccelerationCounter;

    int AccelerationCounter() const { return accelerationCounter; }
    void SetAccelerationCounter(int value);
    void ResetCounter();

    void Awake();
    void OnDestroy();
    static void ResetShared() { instance = nullptr; }
    static void Describe(engine::ClassBuilder<Shake>& c);

  private:
    engine::Sequence Measure();
    bool owner_ = false;  // this copy is the instance
};

// Opens and closes one door with the Q key while a ray from this object hits the tagged lock.
class Door : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::Ref<engine::AudioClip> audioClipLock;
    engine::Ref<engine::Animation> _Animation;
    engine::Ref<engine::AnimationClip> animationOpenClip;
    engine::Ref<engine::AnimationClip> animationCloseClip;
    float RayDistance = 0;
    engine::RaycastHit hit;
    std::string NameTagLock;
    int num = 0;  // 0: the next press opens; 1: it closes

    void Update();
    static void Describe(engine::ClassBuilder<Door>& c);
};

}  // namespace game
