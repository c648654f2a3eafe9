/*
 * Runs the camcorder as a chain of named sequences and keeps its overlay in step through events.
 * The record button goes to StartRecord, which starts the 2-second raise in Example; that starts
 * Record, which drains the front battery each frame. A recording ends through StopRecord or by
 * itself when the queue is empty, and both ways go through Teardown. The camcorder's isActive
 * spans the recording, raising_ the time before it, and the overlay has an isActive of its own.
 * Load and Save carry the queue and the time through the preference store.
 */
#include "game/camera/CineCamera.h"

#include <cmath>
#include <cstdio>

#include "framework/effects/NightVisionFilter.h"
#include "framework/effects/NoiseFilter.h"
#include "framework/effects/VideoTapeFilter.h"

namespace game {

using namespace engine;

// The first camcorder to wake holds this until it is destroyed; a second one neither takes it over
// nor clears it.
Ref<CineCamera> CineCamera::instance;

namespace {
void Show(const Ref<GameObject>& o, bool on) {
    o->SetActive(on);
}
// The object stays visible; without its collider it just takes no presses.
void ColliderOf(const Ref<GameObject>& o, bool on) {
    o->GetComponentRef<Collider>()->SetEnabled(on);
}
}  // namespace

// ---- the overlay ----

void CineCameraUI::Init(CineCamera* camera) {
    camera_ = camera;
    recordButton->onClick.AddListener([this] { ChangeRecordState(); }, this);
    // The count is set by hand because the batteries that Load restored raised no event. Later
    // changes come through the listeners below.
    UpdateBatteryCount(camera->BatteryCount());
    SetActive(false);
    camera->OnBatteryCountUpdate.AddListener([this](int n) { UpdateBatteryCount(n); }, this);
    camera->OnBatteryEnergyUpdate.AddListener([this](float p) { UpdateBatterySprite(p); }, this);
    camera->OnStopCameraRecord.AddListener([this] { Reset(); }, this);
    camera->OnCameraTimeUpdate.AddListener([this](float t) { UpdateTimerText(t); }, this);
}

void CineCameraUI::ChangeRecordState() {
    // CanRecord is false both while recording and with no battery. In the second case StopRecord
    // returns at once, so the press does nothing. During a raise it is still true, and StartRecord
    // turns the press away.
    if (!camera_->CanRecord()) {
        camera_->StopRecord();
        return;
    }
    if (!isActive) SetActive(true);
    camera_->StartRecord();
}

void CineCameraUI::UpdateBatteryCount(int count) {
    batteryCounter->SetText(" " + std::to_string(count));
}

void CineCameraUI::UpdateBatterySprite(float percent) {
    // The gauge takes a fraction: 50 percent gives 0.5.
    batteryIcon->SetFillAmount(percent * 0.01f);
}

std::string CineCameraUI::FormatTime(double seconds) {
    // Whole milliseconds, as a time span keeps them; the seconds shown are whole ones.
    long long ms = std::llround(seconds * 1000);
    // 3725.4 seconds are 3725400 ms and 3725 whole seconds, shown as "01:02:05". Rounding to
    // milliseconds comes first, so 59.9996 becomes 60000 ms and shows as "00:01:00".
    long long total = ms / 1000;
    int h = static_cast<int>((total / 3600) % 24);
    int m = static_cast<int>((total / 60) % 60);
    int s = static_cast<int>(total % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

void CineCameraUI::UpdateTimerText(float time) {
    timer = time;
    timerText->SetText(FormatTime(timer));
}

void CineCameraUI::SetActive(bool enable) {
    batteryIcon->gameObject().SetActive(enable);
    batteryCounter->gameObject().SetActive(enable);
    timerText->gameObject().SetActive(enable);
    isActive = enable;
}

void CineCameraUI::Reset() {
    if (isActive) SetActive(false);
}

void CineCameraUI::Describe(ClassBuilder<CineCameraUI>& c) {
    c.field("batteryIcon", &CineCameraUI::batteryIcon)
        .field("batteryCounter", &CineCameraUI::batteryCounter)
        .field("timerText", &CineCameraUI::timerText)
        .field("recordButton", &CineCameraUI::recordButton)
        .field("isActive", &CineCameraUI::isActive);
}

// ---- the camcorder ----

void CineCamera::Awake() {
    if (!instance) instance = this;
}

void CineCamera::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void CineCamera::ResetShared() {
    instance = nullptr;
}

void CineCamera::Start() {
    // Load has to come before gui.Init, which reads the battery count.
    Load();
    m_source = GetComponent<AudioSource>();
    gui.Init(this);
}

void CineCamera::AddBattery(const Battery& battery) {
    // New batteries join at the back; the one at the front is in use and keeps draining.
    batteryHolder.push_back(battery);
    OnBatteryCountUpdate.Invoke(BatteryCount());
}

template <class Filter>
void CineCamera::SetFilter(bool on) {
    PlayerCamera->GetComponentRef<Filter>()->SetEnabled(on);
}

void CineCamera::StartRecord() {
    // A raise in progress cannot be started again: a second raise would run a second recording
    // beside the first and drain the battery twice as fast.
    if (isActive || raising_ || batteryHolder.empty()) return;
    // The button stays dead for the whole raise; Example switches its collider on again.
    ColliderOf(ButtonCamera, false);
    Show(BB, false);
    Show(BB1, false);
    Show(IC, false);
    Show(ICOFF, false);
    Show(BB2, false);
    raising_ = true;
    StartSequence("Example", Example());
    Show(CameraUP, true);
    m_source->PlayOneShot(enable);
}

Sequence CineCamera::Example() {
    co_await Wait(2);
    raising_ = false;
    StartSequence("Record", Record());
    isActive = true;
    Show(BB, true);
    Show(BB1, true);
    Show(IC, true);
    Show(BB2, true);
    SetFilter<framework::VideoTapeFilter>(true);
    Show(OBJCamera1, true);
    Show(OBJCamera2, true);
    Show(OBJCamera3, true);
    Show(PointL, true);
    Show(CameraON, true);
    Show(CameraOFF, false);
    Show(CameraUP, false);
    ColliderOf(ButtonCamera, true);
    // Must follow isActive = true, because StartEffect does nothing outside a recording. The
    // preference is read anew for each recording.
    if (Prefs::GetInt("CameraHoror") == 1)
        StartEffect();
    else
        StopEffect();
}

// One pass per frame. It does not test isActive: StopRecord ends it by its sequence name, so it
// must be started as "Record".
Sequence CineCamera::Record() {
    while (true) {
        // Empty batteries leave the queue; with none left the recording stops by itself.
        while (batteryHolder.empty() || batteryHolder.front().Energy <= 0) {
            // A battery with 0.01 left after a 0.016-second frame stands at -0.006 and is dropped
            // on the next pass. The overdraft is not charged to the battery behind it.
            if (!batteryHolder.empty()) {
                batteryHolder.pop_front();
                OnBatteryCountUpdate.Invoke(BatteryCount());
            }
            if (batteryHolder.empty()) {
                // The same ending as StopRecord, but it leaves by co_return instead of stopping
                // "Record" from inside that sequence. The event hides the overlay.
                isActive = false;
                OnStopCameraRecord.Invoke();
                Teardown();
                m_source->PlayOneShot(disable);
                co_return;
            }
        }
        // Fetched again each frame and not used after the co_await: Load may replace the whole
        // queue in between, which would leave the reference dangling.
        Battery& battery = batteryHolder.front();
        float dt = Time::deltaTime();
        time += dt;
        OnCameraTimeUpdate.Invoke(time);
        battery.Energy -= dt;
        OnBatteryEnergyUpdate.Invoke(battery.DischargePrecent());
        co_await EndOfFrame();
    }
}

void CineCamera::StopRecord() {
    // A raise in progress is not cancelled here, since isActive is still false then.
    if (!isActive) return;
    StopSequences("Record");
    isActive = false;
    m_source->PlayOneShot(disable);
    Teardown();
    OnStopCameraRecord.Invoke();
}

// Returns everything to the lowered state, with night vision off whether or not it was on.
// CameraDOWN shows for one second, until Example1 hides it.
void CineCamera::Teardown() {
    SetFilter<framework::VideoTapeFilter>(false);
    SetFilter<framework::NightVisionFilter>(false);
    Show(OBJCamera1, false);
    Show(OBJCamera2, false);
    Show(OBJCamera3, false);
    Show(CameraON, false);
    Show(CameraOFF, true);
    Show(IC, false);
    Show(ICOFF, false);
    Show(PointL, false);
    Show(ICSaund, false);
    Show(CameraDOWN, true);
    StartSequence("Example1", Example1());
    StopEffect();
}

Sequence CineCamera::Example1() {
    co_await Wait(1);
    Show(CameraDOWN, false);
}

// IC and ICOFF take turns: one is shown while night vision is off, the other while it is on.
// ICEffectOFF is the exact reverse.
void CineCamera::ICEffect() {
    SetFilter<framework::NightVisionFilter>(true);
    Show(ICSaund, true);
    Show(IC, false);
    Show(ICOFF, true);
}

void CineCamera::ICEffectOFF() {
    SetFilter<framework::NightVisionFilter>(false);
    Show(ICSaund, false);
    Show(IC, true);
    Show(ICOFF, false);
}

void CineCamera::StartEffect() {
    if (!isActive) return;
    SetFilter<framework::NoiseFilter>(true);
    Show(Serdce, true);
    StartSequence("Effect", Effect());
}

void CineCamera::StopEffect() {
    // A pulse left from an earlier recording ends with it, so a new recording never runs two.
    StopSequences("Effect");
    SetFilter<framework::NoiseFilter>(false);
    Show(Serdce, false);
}

// StartEffect has switched the pulse on at 0. It goes off at 0.5, on at 1.0, off at 1.2, on at
// 1.5, off at 1.9, on at 2.1 and off at 2.4 seconds; after 25 more, at 27.4, the round starts
// again. isActive is tested before each switching on, so no pulse lights up once the recording has
// ended.
Sequence CineCamera::Effect() {
    auto pulse = [this](bool on) {
        SetFilter<framework::NoiseFilter>(on);
        Show(Serdce, on);
    };
    if (!isActive) co_return;
    co_await Wait(0.5);
    pulse(false);
    co_await Wait(0.5);
    if (!isActive) co_return;
    pulse(true);
    co_await Wait(0.2);
    pulse(false);
    co_await Wait(0.3);
    if (!isActive) co_return;
    pulse(true);
    co_await Wait(0.4);
    pulse(false);
    co_await Wait(0.2);
    if (!isActive) co_return;
    pulse(true);
    co_await Wait(0.3);
    pulse(false);
    co_await Wait(25);
    StartEffect();
}

// Just the front battery's charge is stored, as the others have not been drained yet. A count of 3
// with charge 80 gives 80, 200 and 200. A missing or zero count leaves the present queue alone.
void CineCamera::Load() {
    if (Prefs::HasKey(keyBatteryCount) && Prefs::GetInt(keyBatteryCount) > 0) {
        std::deque<Battery> loaded(static_cast<size_t>(Prefs::GetInt(keyBatteryCount)));
        loaded.front().Energy = Prefs::GetFloat(keyBatteryCharge);
        batteryHolder = std::move(loaded);
    }
    if (Prefs::HasKey(keyTime)) time = Prefs::GetFloat(keyTime);
}

void CineCamera::Save() {
    Prefs::SetFloat(keyTime, time);
    Prefs::SetInt(keyBatteryCount, BatteryCount());
    // With an empty queue an older charge may stay stored; Load ignores it because the count is 0.
    if (!batteryHolder.empty()) Prefs::SetFloat(keyBatteryCharge, batteryHolder.front().Energy);
    Prefs::Save();
}

// Clears the store alone; the queue and time in memory stay, and a later Save writes them back.
void CineCamera::ClearSave() {
    for (const char* key : {keyBatteryCharge, keyBatteryCount, keyTime})
        if (Prefs::HasKey(key)) Prefs::DeleteKey(key);
    Prefs::Save();
}

void CineCamera::Describe(ClassBuilder<CineCamera>& c) {
    // batteryHolder and m_source are not described: the queue is filled by Load and AddBattery,
    // the source is found in Start.
    c.field("time", &CineCamera::time)
        .field("isActive", &CineCamera::isActive)
        .field("gui", &CineCamera::gui)
        .field("OnBatteryCountUpdate", &CineCamera::OnBatteryCountUpdate)
        .field("OnCameraTimeUpdate", &CineCamera::OnCameraTimeUpdate)
        .field("OnBatteryEnergyUpdate", &CineCamera::OnBatteryEnergyUpdate)
        .field("OnStopCameraRecord", &CineCamera::OnStopCameraRecord)
        .field("PlayerCamera", &CineCamera::PlayerCamera)
        .field("OBJCamera1", &CineCamera::OBJCamera1)
        .field("OBJCamera2", &CineCamera::OBJCamera2)
        .field("OBJCamera3", &CineCamera::OBJCamera3)
        .field("CameraON", &CineCamera::CameraON)
        .field("CameraOFF", &CineCamera::CameraOFF)
        .field("PointL", &CineCamera::PointL)
        .field("CameraUP", &CineCamera::CameraUP)
        .field("CameraDOWN", &CineCamera::CameraDOWN)
        .field("BB", &CineCamera::BB)
        .field("BB1", &CineCamera::BB1)
        .field("BB2", &CineCamera::BB2)
        .field("ButtonCamera", &CineCamera::ButtonCamera)
        .field("Serdce", &CineCamera::Serdce)
        .field("IC", &CineCamera::IC)
        .field("ICOFF", &CineCamera::ICOFF)
        .field("ICSaund", &CineCamera::ICSaund)
        .field("enable", &CineCamera::enable)
        .field("disable", &CineCamera::disable)
        .property("CanRecord", &CineCamera::CanRecord)
        .property("BatteryCount", &CineCamera::BatteryCount)
        .method("StartRecord", &CineCamera::StartRecord)
        .method("StopRecord", &CineCamera::StopRecord)
        .method("ICEffect", &CineCamera::ICEffect)
        .method("ICEffectOFF", &CineCamera::ICEffectOFF)
        .method("StartEffect", &CineCamera::StartEffect)
        .method("StopEffect", &CineCamera::StopEffect)
        .method("Save", &CineCamera::Save)
        .method("Load", &CineCamera::Load)
        .method("ClearSave", &CineCamera::ClearSave)
        .sharedReset(&CineCamera::ResetShared);
}

}  // namespace game
