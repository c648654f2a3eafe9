#pragma once
#include <deque>

#include "engine/Engine.h"
#include "game/camera/Battery.h"

namespace game {

class CineCamera;

// The camcorder's on-screen overlay: battery gauge, battery count and the recorded time. A plain
// record held by the camcorder, not a component.
struct CineCameraUI {
    engine::Ref<engine::Image> batteryIcon;
    engine::Ref<engine::Text> batteryCounter;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Button> recordButton;
    double timer = 0;  // seconds, scratch value for formatting
    bool isActive = false;

    // Binds the record button and the camcorder's notifications; starts hidden.
    void Init(CineCamera* camera);
    // The record button: stops when the camcorder cannot record, otherwise shows the overlay and
    // starts recording.
    void ChangeRecordState();
    void UpdateBatteryCount(int count);
    void UpdateBatterySprite(float percent);
    void UpdateTimerText(float time);
    void Reset();
    void SetActive(bool enable);

    // "hh:mm:ss" of the seconds, the hours wrapping at 24.
    static std::string FormatTime(double seconds);

    static void Describe(engine::ClassBuilder<CineCameraUI>& c);

  private:
    CineCamera* camera_ = nullptr;
};

// The handheld camcorder: raised in 2 seconds, it records while the inserted battery drains one
// unit per second of game time, moves on to the next battery and stops by itself when the last
// one is empty; lowered in 1 second. The battery queue and the recorded time cross scenes
// through the preference store.
class CineCamera : public engine::Behaviour {
  public:
    static engine::Ref<CineCamera> instance;
    std::deque<Battery> batteryHolder;
    float time = 0;
    bool isActive = false;
    CineCameraUI gui;
    engine::Event<int> OnBatteryCountUpdate;
    engine::Event<float> OnCameraTimeUpdate;
    engine::Event<float> OnBatteryEnergyUpdate;
    engine::Event<> OnStopCameraRecord;
    engine::Ref<engine::GameObject>
        PlayerCamera;  // carries the video-tape, night-vision and noise filters
    engine::Ref<engine::GameObject> OBJCamera1;
    engine::Ref<engine::GameObject> OBJCamera2;
    engine::Ref<engine::GameObject> OBJCamera3;
    engine::Ref<engine::GameObject> CameraON;
    engine::Ref<engine::GameObject> CameraOFF;
    engine::Ref<engine::GameObject> PointL;
    engine::Ref<engine::GameObject> CameraUP;
    engine::Ref<engine::GameObject> CameraDOWN;
    engine::Ref<engine::GameObject> BB;
    engine::Ref<engine::GameObject> BB1;
    engine::Ref<engine::GameObject> BB2;
    engine::Ref<engine::GameObject> ButtonCamera;
    engine::Ref<engine::GameObject> Serdce;
    engine::Ref<engine::GameObject> IC;
    engine::Ref<engine::GameObject> ICOFF;
    engine::Ref<engine::GameObject> ICSaund;
    static constexpr const char* keyBatteryCount = "BatteryCount";
    static constexpr const char* keyBatteryCharge = "BatteryCharge";
    static constexpr const char* keyTime = "Time";
    engine::Ref<engine::AudioSource> m_source;
    engine::Ref<engine::AudioClip> enable;
    engine::Ref<engine::AudioClip> disable;

    static CineCamera* Instance() { return instance.get(); }
    bool CanRecord() const { return !isActive && !batteryHolder.empty(); }
    int BatteryCount() const { return static_cast<int>(batteryHolder.size()); }
    bool raising() const { return raising_; }

    void AddBattery(const Battery& battery);
    void StartRecord();
    void StopRecord();
    void ICEffect();
    void ICEffectOFF();
    void StartEffect();
    void StopEffect();
    void Save();
    void Load();
    void ClearSave();

    engine::Sequence Example();
    engine::Sequence Record();
    engine::Sequence Example1();
    engine::Sequence Effect();

    void Awake();
    void Start();
    void OnDestroy();

    static void ResetShared();
    static void Describe(engine::ClassBuilder<CineCamera>& c);

  private:
    void Teardown();
    // Switches one of the filters on the player's camera.
    template <class Filter>
    void SetFilter(bool on);

    bool raising_ = false;
};

}  // namespace game
