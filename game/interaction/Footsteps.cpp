/*
 * Holds separate player-side scripts: footstep sounds, a shake counter with its text view, and a
 * door worked by a key. FootStepSound and Door each cast a ray every frame they need one and act
 * on the tag of what it hits. Shake carries its count across scenes: Awake loads it and starts
 * Measure, which gathers acceleration events and raises the count, and each change reaches
 * ShakeView through an event.
 */
#include "game/interaction/Footsteps.h"

#include <array>
#include <string>

namespace game {

using namespace engine;

void FootStepSound::Update() {
    bool w = Input::GetKey(KeyCode::W);
    // Only forward movement can run: Shift with S, A or D alone keeps PitchWalk.
    AS->pitch = Input::GetKey(KeyCode::LeftShift) && w ? PitchRun : PitchWalk;
    if (!w && !Input::GetKey(KeyCode::S) && !Input::GetKey(KeyCode::A) &&
        !Input::GetKey(KeyCode::D)) {
        AS->clip = nullptr;
        AS->Stop();
        go = 0;
        return;
    }
    // With no ground within dist, nothing is stopped or started, so a clip already playing runs to
    // its end.
    if (!Physics::Raycast(RayGo->transform().position(), Vec3{0, -1, 0}, hit, dist)) return;
    struct Surface {
        const char* tag;
        std::vector<Ref<AudioClip>>* clips;
        int* flag;
    };
    // Each surface pairs a tag with its clips and a flag that is 1 while that surface is the
    // current one.
    const std::array<Surface, 5> surfaces = {{{"Metal", &clipsMetal, &go},
                                              {"Tree", &clipsTree, &go1},
                                              {"Grass", &clipsGrass, &go2},
                                              {"Dirt", &clipsDirt, &go3},
                                              {"Water", &clipsWater, &go4}}};
    const GameObject& ground = hit.collider->gameObject();
    for (const Surface& s : surfaces) {
        if (!ground.CompareTag(s.tag)) continue;
        // A flag still at 0 means the walker has just come onto this surface, so the old surface's
        // clip is cut off at once.
        if (*s.flag == 0) {
            AS->Stop();  // a changed clip ends the playing one
            AS->clip = nullptr;
            *s.flag = 1;
        }
        // A new random clip starts only after the last has ended, which makes a chain of steps.
        // The empty test also protects the index, since the range 0 to 0 holds no valid clip.
        if (!AS->isPlaying() && !s.clips->empty()) {
            AS->clip = (*s.clips)[Random::Range(0, static_cast<int>(s.clips->size()))];
            AS->Play();
        }
        for (const Surface& o : surfaces)
            if (o.flag != s.flag) *o.flag = 0;
        return;
    }
    // Ground with none of the five tags is silent, and clearing the flags makes the next tagged
    // surface count as new.
    AS->Stop();
    for (const Surface& s : surfaces) *s.flag = 0;
}

void FootStepSound::Describe(ClassBuilder<FootStepSound>& c) {
    c.field("RayGo", &FootStepSound::RayGo)
        .field("clipsMetal", &FootStepSound::clipsMetal)
        .field("clipsTree", &FootStepSound::clipsTree)
        .field("clipsGrass", &FootStepSound::clipsGrass)
        .field("clipsDirt", &FootStepSound::clipsDirt)
        .field("clipsWater", &FootStepSound::clipsWater)
        .field("dist", &FootStepSound::dist)
        .field("go", &FootStepSound::go)
        .field("go1", &FootStepSound::go1)
        .field("go2", &FootStepSound::go2)
        .field("go3", &FootStepSound::go3)
        .field("go4", &FootStepSound::go4)
        .field("AS", &FootStepSound::AS)
        .field("PitchWalk", &FootStepSound::PitchWalk)
        .field("PitchRun", &FootStepSound::PitchRun);
}

// Shows the current count directly, because Shake::Awake loads it without raising the event.
// Clearing the listeners first keeps a repeated call from updating the text twice, but it also
// drops listeners added elsewhere. The listener captures this, so the view must outlive its
// subscription.
void ShakeView::Initialize(Shake& shake) {
    UpdateText(shake.AccelerationCounter());
    shake.OnUpdateAccelerationCounter.RemoveAllListeners();
    shake.OnUpdateAccelerationCounter.AddListener([this](int n) { UpdateText(n); });
}

void ShakeView::UpdateText(int count) {
    counter->SetText(std::to_string(count));
}

void ShakeView::Describe(ClassBuilder<ShakeView>& c) {
    c.field("counter", &ShakeView::counter);
}

Ref<Shake> Shake::instance;

void Shake::SetAccelerationCounter(int value) {
    accelerationCounter = value;
    OnUpdateAccelerationCounter.Invoke(value);
}

// The key is deleted, not set to 0, but OnDestroy of the owning copy writes the current count
// again.
void Shake::ResetCounter() {
    SetAccelerationCounter(0);
    Prefs::DeleteKey("AccelerationCounter");
}

void Shake::Awake() {
    // The first copy survives scene changes, so a copy arriving with a later scene finds instance
    // taken and removes its own object before loading or counting anything.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    if (Prefs::HasKey("AccelerationCounter"))
        accelerationCounter = Prefs::GetInt("AccelerationCounter");
    instance = this;
    owner_ = true;
    DontDestroyOnLoad(gameObject());
    // Must follow the load above, or the view would first show the count from before it.
    view.Initialize(*this);
    StartSequence(Measure());
}

void Shake::OnDestroy() {
    // Only the counting copy writes: a later scene's copy that removes itself has counted
    // nothing and must not overwrite the stored count.
    if (!owner_) return;
    Prefs::SetInt("AccelerationCounter", accelerationCounter);
    Prefs::Save();
}

// Counts at most one shake per period. Events pile up over the frames until timer passes
// measuredPeriod, then are searched from newest to oldest for one above the threshold. With a
// threshold of 2 and magnitudes 1, 2.5 and 3, the 3 adds one and the rest are discarded.
Sequence Shake::Measure() {
    for (bool first = true;; first = false) {
        // The first pass runs as the sequence starts, so its frame time is left out of the period.
        if (!first) timer += Time::deltaTime();
        for (int i = 0; i < Input::accelerationEventCount(); ++i)
            acceleration.push_back(Input::GetAccelerationEvent(i));
        if (timer > measuredPeriod) {
            while (!acceleration.empty()) {
                AccelerationEvent e = acceleration.back();
                acceleration.pop_back();
                if (e.acceleration.magnitude() > accelerationThreshold) {
                    SetAccelerationCounter(accelerationCounter + 1);
                    // Into the store at once: a game that ends destroys nothing, and the store
                    // is saved at every scene switch and when the game stops.
                    Prefs::SetInt("AccelerationCounter", accelerationCounter);
                    break;
                }
            }
            timer = 0;
            acceleration.clear();
        }
        co_await EndOfFrame();
    }
}

void Shake::Describe(ClassBuilder<Shake>& c) {
    c.field("view", &Shake::view)
        .field("measuredPeriod", &Shake::measuredPeriod)
        .field("accelerationThreshold", &Shake::accelerationThreshold)
        .field("timer", &Shake::timer)
        .field("accelerationCounter", &Shake::accelerationCounter);
    c.property("AccelerationCounter", &Shake::AccelerationCounter);
    c.method("ResetCounter", &Shake::ResetCounter);
    c.sharedReset(&Shake::ResetShared);
}

void Door::Update() {
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, RayDistance)) return;
    // The key counts only on the frame it goes down and while no animation plays, so a clip is not
    // swapped halfway through its movement.
    if (!hit.collider->gameObject().CompareTag(NameTagLock) || !Input::GetKeyDown(KeyCode::Q) ||
        _Animation->isPlaying())
        return;
    if (num == 0) _Animation->clip = animationOpenClip;
    if (num == 1) _Animation->clip = animationCloseClip;
    _Animation->Play();
    _AudioSource->clip = audioClipLock;
    _AudioSource->Play();
    // num names the next action: 0 opens and becomes 1, 1 closes and becomes 0.
    num = num == 0 ? 1 : 0;
}

void Door::Describe(ClassBuilder<Door>& c) {
    c.field("_AudioSource", &Door::_AudioSource)
        .field("audioClipLock", &Door::audioClipLock)
        .field("_Animation", &Door::_Animation)
        .field("animationOpenClip", &Door::animationOpenClip)
        .field("animationCloseClip", &Door::animationCloseClip)
        .field("RayDistance", &Door::RayDistance)
        .field("NameTagLock", &Door::NameTagLock)
        .field("num", &Door::num);
}

}  // namespace game
