#pragma once
#include "engine/Engine.h"

namespace game {

// The phone's own movie player test: "ed_1024_512kb.mp4" full screen on black, ended by any
// touch.
class VideoTest : public engine::Behaviour {
  public:
    static constexpr const char* kMovie = "ed_1024_512kb.mp4";

    void Start();

    static void Describe(engine::ClassBuilder<VideoTest>&) {}
};

// A cinematic of Max the scene sets going (from the end of a movie): ten seconds of Max, then
// a darkening into the captions and the player's cameras.
class SinemaScrept : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;
    engine::Ref<engine::GameObject> MaxScen;
    engine::Ref<engine::GameObject> VideoCamera;
    engine::Ref<engine::GameObject> TextScen;

    void StartScen() { StartSequence("StartScen", Scen()); }
    engine::Sequence Scen();
    engine::Sequence EndVideo();

    static void Describe(engine::ClassBuilder<SinemaScrept>& c);
};

// The last level's ending, set going when the photo is taken: the photo burns, the cinema
// plays, and 109 seconds later the end of the game shows.
class WimLevelIntro : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Photo;
    engine::Ref<engine::GameObject> PhotoDell;
    engine::Ref<engine::GameObject> Sinema;
    engine::Ref<engine::GameObject> StartText;
    engine::Ref<engine::GameObject> ENDGame;
    engine::Ref<engine::GameObject> DoorClose;
    engine::Ref<engine::GameObject> Tady;
    engine::Ref<engine::GameObject> Alma;

    void StartIntro() { StartSequence("StartIntro", Intro()); }
    engine::Sequence Intro();
    engine::Sequence END();

    static void Describe(engine::ClassBuilder<WimLevelIntro>& c);
};

// Level 3's opening, when the scene calls Picap: the intro shows and the monsters' targets
// take the place of the object.
class StartIntroL3 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Intro;
    engine::Ref<engine::GameObject> TargetM;
    engine::Ref<engine::GameObject> TartetM2;
    engine::Ref<engine::GameObject> Object1;

    void Picap();

    static void Describe(engine::ClassBuilder<StartIntroL3>& c);
};

// Level 6's dialogue scene: the player's cameras and the pause control give way to the
// dialogue of Alma and Max, seen through the cinematic camera.
class StartIntroL6 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Alma;
    engine::Ref<engine::GameObject> TargetM1;
    engine::Ref<engine::GameObject> Max;
    engine::Ref<engine::GameObject> Max2;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> TargetCamera;
    engine::Ref<engine::GameObject> StartDialog;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<StartIntroL6>& c);
};

// Ten seconds after it starts, the camera opens with its clip, and the level's end follows.
class Level6IntroWIn : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CAmeraAnimationRoot;
    engine::Ref<engine::AnimationClip> CameraOpen;
    engine::Ref<engine::GameObject> ENDLevel;

    engine::Sequence Start();

    static void Describe(engine::ClassBuilder<Level6IntroWIn>& c);
};

// Level 6's opening: the player's cameras and controls off for 17.7 seconds while the intro
// camera shows Max, then a short darkening back to the player and the chapter's title. Switched
// off before it hands control back, it hands it back at once.
class StartLevel6 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> CamIntro;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCameraWeapon;
    engine::Ref<engine::Camera> PanelrootCamera;
    engine::Ref<engine::GameObject> Max;
    engine::Ref<engine::GameObject> TargetM1;
    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> Glava;
    engine::Ref<engine::GameObject> CameraVR;

    engine::Sequence Start();
    void OnDisable();

    static void Describe(engine::ClassBuilder<StartLevel6>& c);

  private:
    void HandBack();
    bool holding_ = false;   // the player's cameras and controls are off
    bool darkened_ = false;  // and the screen darkens
};

}  // namespace game
