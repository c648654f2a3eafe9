#pragma once
// A camcorder in code with every link set, its overlay, and the player's camera with the three
// filters, for the camcorder's tests and those of its savers.
#include <functional>
#include <initializer_list>
#include <string>

#include "framework/effects/NightVisionFilter.h"
#include "framework/effects/NoiseFilter.h"
#include "framework/effects/VideoTapeFilter.h"
#include "game/camera/Battery.h"
#include "game/camera/CineCamera.h"
#include "support/Game.h"

namespace camcordertest {

using namespace engine;
using game::Battery;
using game::CineCamera;
using test::kFrame;

// A camcorder with every link set, its overlay, and the player's camera with the three filters.
struct Camcorder {
    test::TestWorld w = test::CodeWorld();
    CineCamera* cam = nullptr;
    GameObject* playerCamera = nullptr;
    Image* gauge = nullptr;
    Text *counter = nullptr, *timer = nullptr;
    Button* record = nullptr;

    // `batteries` are queued before the scene starts; prefs are written first when given;
    // `made` runs once everything is made, before the first frame starts the camcorder.
    explicit Camcorder(int batteries = 1, std::function<void()> before = {},
                       std::function<void()> made = {}) {
        if (before) before();
        auto obj = [&](const char* name, bool active) {
            auto* o = &w.Create(name);
            o->SetActive(active);
            return o;
        };
        auto& host = w.Create("Camcorder");
        host.AddComponent<AudioSource>();
        cam = &host.AddComponent<CineCamera>();
        playerCamera = obj("PlayerCamera", true);
        playerCamera->AddComponent<Camera>();
        for (auto* f : std::initializer_list<Behaviour*>{
                 &playerCamera->AddComponent<framework::VideoTapeFilter>(),
                 &playerCamera->AddComponent<framework::NightVisionFilter>(),
                 &playerCamera->AddComponent<framework::NoiseFilter>()})
            f->SetEnabled(false);
        cam->PlayerCamera = playerCamera;
        cam->OBJCamera1 = obj("OBJCamera1", false);
        cam->OBJCamera2 = obj("OBJCamera2", false);
        cam->OBJCamera3 = obj("OBJCamera3", false);
        cam->CameraON = obj("CameraON", false);
        cam->CameraOFF = obj("CameraOFF", true);
        cam->PointL = obj("PointL", false);
        cam->CameraUP = obj("CameraUP", false);
        cam->CameraDOWN = obj("CameraDOWN", false);
        cam->BB = obj("BB", true);
        cam->BB1 = obj("BB1", true);
        cam->BB2 = obj("BB2", true);
        cam->ButtonCamera = obj("ButtonCamera", true);
        cam->ButtonCamera->AddComponent<BoxCollider>();
        cam->Serdce = obj("Serdce", false);
        cam->IC = obj("IC", false);
        cam->ICOFF = obj("ICOFF", false);
        cam->ICSaund = obj("ICSaund", false);
        cam->enable = &test::AddClip(w.app(), "enable");
        cam->disable = &test::AddClip(w.app(), "disable");
        gauge = &obj("Gauge", true)->AddComponent<Image>();
        counter = &obj("Counter", true)->AddComponent<Text>();
        timer = &obj("Timer", true)->AddComponent<Text>();
        record = &obj("Record", true)->AddComponent<Button>();
        cam->gui.batteryIcon = gauge;
        cam->gui.batteryCounter = counter;
        cam->gui.timerText = timer;
        cam->gui.recordButton = record;
        for (int i = 0; i < batteries; ++i) cam->batteryHolder.push_back(Battery());
        if (made) made();
        w.Tick();
    }
    bool Shown(const char* name) { return test::RequireObject(w.app(), name).activeSelf(); }
    template <class F>
    bool Filter() {
        return playerCamera->GetComponent<F>()->enabled();
    }
    int Sounds(const std::string& clip) {
        int n = 0;
        for (auto& e : w.trace().OfKind("sound-played")) n += e.detail.rfind(clip, 0) == 0;
        return n;
    }
    // Taps the record button and lets the 2-second raise pass.
    void Raise() {
        record->Press();
        w.RunFor(2 + 2 * kFrame);
    }
};

}  // namespace camcordertest
