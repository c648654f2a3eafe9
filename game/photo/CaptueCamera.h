#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"

namespace game {

// The keyboard-and-mouse photo camera the player carries: e raises and lowers it, the right
// mouse button zooms (60 down to 30 degrees), r takes a photo of the whole screen, written as
// "IMG_" + number + ".png" in the data folder and counted under "CountScreen", Return works the
// selected icon of the camera screen (the flash, or the browser of the photos taken, paged with
// the left and right arrows), up and down move the selection; left Control crouches.
class CaptueCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> CamAnimation;
    engine::Ref<engine::Camera> _Camera;
    engine::Ref<engine::AnimationClip> animClipUp;
    engine::Ref<engine::AnimationClip> animClipDown;
    int UpDown = 0;    // 0: the next e raises, 1: it lowers
    int canv = 0;      // 1 while a raise waits to show the camera screen
    int yescam = 0;    // 1 while the camera is up and usable
    int vsrich = 0;    // flash: 1 on
    int prosmotr = 0;  // 1 while the browser is open
    int NumI = 0;      // the photo shown in the browser
    engine::Ref<engine::GameObject> CameraObject;
    engine::Ref<engine::GameObject> canvasObject;
    engine::Ref<engine::GameObject> canvasPhotoObject;
    engine::Ref<engine::GameObject> SpotLight;
    std::string NameAnimUpCam;
    float SpeedField = 0;  // degrees of field of view per second
    engine::Ref<engine::Image> ImageLineWT;
    engine::Ref<engine::Image> ImageShowPhoto;
    engine::Ref<engine::Image> IconFlash;
    engine::Ref<engine::Image> IconPhoto;
    engine::Ref<engine::Image> ImageBorder;
    std::vector<engine::Ref<engine::Sprite>> sprites;
    int NumBut = 1;  // the selected icon: 0 the flash, 1 the browser
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::Ref<engine::AudioSource> _AudioSourceZoom;
    engine::Ref<engine::AudioClip> clipCameraUpDown;
    engine::Ref<engine::AudioClip> clipClipShot;
    engine::Ref<engine::AudioClip> clipCamBut;
    engine::Ref<engine::AudioClip> clipCamZoom;
    int stZ = 0;   // the zoom-in sound has started
    int stZ2 = 0;  // the zoom-out sound has started
    engine::Ref<engine::CharacterController> _CharacterController;
    int CountScreen = 0;

    static constexpr const char* keyCountScreen = "CountScreen";

    // "IMG_" + k + ".png" in the data folder.
    static std::string PhotoPath(int k);

    void Start();
    void Update();
    void LateUpdate();
    engine::Sequence TakeScrShot();

    static void Describe(engine::ClassBuilder<CaptueCamera>& c);

  private:
    // The photo's texture and its picture, held as long as the component.
    engine::Sprite* Keep(engine::Pixels pixels);
    void Show(int index);  // the picture at `index` into the browser
    void PlayButton();

    std::vector<std::unique_ptr<engine::Texture>> textures_;
    std::vector<std::unique_ptr<engine::Sprite>> pictures_;
};

}  // namespace game
