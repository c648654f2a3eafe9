/*
 * Drives the photo camera component frame by frame in a scene built in code and checks the raised
 * screen, the numbered PNG files, the browser, the flash icon, the zoom and the crouch. A test
 * builds a rig, prepares the preferences and files it depends on, and runs a first Tick before any
 * input, since earlier photos are loaded by then. Input is queued on the app and takes effect in
 * the frames that follow. The photo count lives in Prefs under CountScreen and the pictures at
 * PhotoPath, so a test that needs earlier photos prepares both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Png.h"
#include "game/photo/CaptueCamera.h"
#include "support/Game.h"

using namespace engine;
using game::CaptueCamera;
using test::kFrame;
namespace fs = std::filesystem;

namespace {

// The photo camera on a player, every link set; the camera screen, the browser and the flash
// as plain objects, the raise and lower clips half a second long.
struct PhotoRig {
    test::TestWorld w = test::CodeWorld();
    CaptueCamera* cam = nullptr;
    Camera* view = nullptr;
    CharacterController* body = nullptr;
    AudioSource *sound = nullptr, *zoomSound = nullptr;

    // The number of entries is the length of the browser's list, filled with empty sprites. It
    // limits how many photos can be browsed, not how many can be taken.
    explicit PhotoRig(int entries = 3) {
        auto& player = w.Create("Player");
        body = &player.AddComponent<CharacterController>();
        sound = &player.AddComponent<AudioSource>();
        auto& zoom = w.Create("Zoom");
        zoomSound = &zoom.AddComponent<AudioSource>();
        cam = &player.AddComponent<CaptueCamera>();
        auto& viewObj = w.Create("View");
        view = &viewObj.AddComponent<Camera>();
        auto& model = w.Create("CameraModel");
        cam->CamAnimation = &model.AddComponent<Animation>();
        cam->animClipUp = Clip("CamUp");
        cam->animClipDown = Clip("CamDown");
        cam->CamAnimation->AddClip(cam->animClipUp.get());
        cam->CamAnimation->AddClip(cam->animClipDown.get());
        // The raise clip is referred to by name here, so this must match the name given to
        // animClipUp.
        cam->NameAnimUpCam = "CamUp";
        cam->_Camera = view;
        cam->CameraObject = &model;
        cam->canvasObject = Obj("CameraScreen", false);
        cam->canvasPhotoObject = Obj("Browser", false);
        cam->SpotLight = Obj("Flash", false);
        cam->SpeedField = 30;
        cam->ImageLineWT = Img("ZoomBar", {0, 0});
        cam->ImageShowPhoto = Img("Shown", {0, 0});
        // The two icons differ in x, so the border's position tells which one is selected: 100 for
        // the browser, where it starts, and -100 for the flash.
        cam->IconFlash = Img("IconFlash", {-100, 40});
        cam->IconPhoto = Img("IconPhoto", {100, 40});
        cam->ImageBorder = Img("Border", {100, 40});
        cam->sprites.resize(static_cast<size_t>(entries));
        cam->_AudioSource = sound;
        cam->_AudioSourceZoom = zoomSound;
        cam->clipCameraUpDown = &test::AddClip(w.app(), "cam_updown");
        cam->clipClipShot = &test::AddClip(w.app(), "cam_shot");
        cam->clipCamBut = &test::AddClip(w.app(), "cam_button");
        cam->clipCamZoom = &test::AddClip(w.app(), "cam_zoom", 5);
        cam->_CharacterController = body;
    }
    Ref<AnimationClip> Clip(const std::string& name) {
        auto clip = std::make_unique<AnimationClip>();
        clip->name = name;
        clip->length = 0.5f;
        // Taken before the move, which leaves the unique_ptr empty; the asset database owns the
        // clip from then on.
        AnimationClip* ref = clip.get();
        w.app().Get<AssetDatabase>().Add("animations", std::move(clip));
        return ref;
    }
    GameObject* Obj(const char* name, bool active) {
        auto* o = &w.Create(name);
        o->SetActive(active);
        return o;
    }
    Image* Img(const char* name, Vec2 at) {
        auto& img = w.Create(name).AddComponent<Image>();
        img.rectTransform().anchoredPosition = at;
        return &img;
    }
    // Uses two frames, one with the key down and one with it up, so a second call with the same
    // key counts as a new press. Running clips advance by those two frames as well.
    void Press(KeyCode k) {
        test::Key(w.app(), k, true);
        w.Tick();
        test::Key(w.app(), k, false);
        w.Tick();
    }
    // Only queues the event: the button changes in the next frame that runs and stays down until a
    // call with false.
    void Mouse(int button, bool down) {
        InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
        e.button = button;
        w.app().Get<InputState>().Queue(e);
    }
    fs::path Photo(int k) const { return fs::path(CaptueCamera::PhotoPath(k)); }
    // Finds the displayed photo by comparing sprite pointers. Empty entries are skipped, so an
    // image with no sprite gives -1 instead of matching a gap in the list.
    int Shown() const {
        for (size_t i = 0; i < cam->sprites.size(); ++i)
            if (cam->sprites[i] && cam->ImageShowPhoto->sprite.get() == cam->sprites[i].get())
                return static_cast<int>(i);
        return -1;
    }
};

// Three bytes a pixel with only red set, so 8 by 6 makes 144 bytes and the red value identifies
// the photo after loading. The stream is a temporary, closed at the end of its statement, so the
// file is complete on return.
void WritePhoto(const fs::path& file, int w, int h, uint8_t red) {
    Pixels p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3, 0)};
    for (size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i] = red;
    std::vector<uint8_t> png = EncodePng(p);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

std::optional<Pixels> ReadPhoto(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened yields an
    // empty vector, which goes to the decoder as it is.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return DecodePng(bytes);
}

TEST(CaptueCamera, RaisingShowsTheScreenWhenTheClipEndsAndIgnoresEMeanwhile) {
    PhotoRig r;
    r.w.Tick();
    r.Press(KeyCode::E);
    EXPECT_EQ(r.cam->canv, 1);
    EXPECT_EQ(r.cam->UpDown, 1);
    EXPECT_TRUE(r.cam->CameraObject->activeSelf());
    EXPECT_FALSE(r.cam->canvasObject->activeSelf()) << "the screen waits for the raise";
    r.Press(KeyCode::E);  // still rising: nothing happens
    EXPECT_EQ(r.cam->UpDown, 1);
    EXPECT_EQ(r.cam->canv, 1);
    // Longer than the half-second clip, so the raise has ended.
    r.w.RunFor(0.6);
    EXPECT_EQ(r.cam->yescam, 1);
    EXPECT_EQ(r.cam->canv, 0);
    EXPECT_TRUE(r.cam->canvasObject->activeSelf());
    EXPECT_FALSE(r.cam->CameraObject->activeSelf()) << "the model hides once the clip ends";

    // Zoomed in by 20 degrees, which would take two thirds of a second to undo at a SpeedField of
    // 30. Lowering has to restore 60 within the two frames of the key press.
    r.view->fieldOfView = 40;
    r.Press(KeyCode::E);  // lowering
    EXPECT_EQ(r.cam->yescam, 0);
    EXPECT_EQ(r.cam->UpDown, 0);
    EXPECT_FALSE(r.cam->canvasObject->activeSelf());
    EXPECT_TRUE(r.cam->CamAnimation->IsPlaying("CamDown"));
    EXPECT_GT(r.view->fieldOfView, 59.9f);
}

TEST(CaptueCamera, PhotosAreNumberedPngsOfTheScreenCountedInTheStore) {
    PhotoRig r(1);
    Screen::SetSize(320, 200);
    Prefs::SetInt("CountScreen", 5);  // photos 0 to 4 were taken before; their files are gone
    r.w.Tick();
    // Set directly, which skips the raise. The screen object is still inactive here, so the later
    // check that it is active cannot pass on its starting state.
    r.cam->yescam = 1;
    r.cam->vsrich = 1;
    r.Press(KeyCode::R);
    EXPECT_EQ(test::CountOf(r.w.trace(), "sound-played", "Player"), 1) << "the shutter";
    EXPECT_FALSE(r.cam->SpotLight->activeSelf());
    EXPECT_TRUE(r.cam->canvasObject->activeSelf());
    EXPECT_EQ(Prefs::GetInt("CountScreen"), 6);
    EXPECT_EQ(r.cam->CountScreen, 6);
    // The file takes the count from before the shot: with 5 stored it is photo 5, and the count
    // becomes 6. The list index is separate, as photo 5 lands in entry 0.
    auto photo = ReadPhoto(r.Photo(5));
    ASSERT_TRUE(photo) << test::LogText(r.w.log());
    EXPECT_EQ(photo->width, 320);
    EXPECT_EQ(photo->height, 200);
    EXPECT_NE(test::LogText(r.w.log()).find(r.Photo(5).string()), std::string::npos);
    ASSERT_TRUE(r.cam->sprites[0]);
    EXPECT_EQ(r.cam->sprites[0]->texture->width, 320);

    // A second photo: the next number; the one entry is taken, so it stays on disk only.
    r.Press(KeyCode::R);
    EXPECT_TRUE(fs::exists(r.Photo(6)));
    EXPECT_EQ(Prefs::GetInt("CountScreen"), 7);
    EXPECT_EQ(r.cam->sprites[0]->texture->pixels.rgb.size(), 320u * 200 * 3);
}

TEST(CaptueCamera, AShotThatCannotBeWrittenIsNotCounted) {
    PhotoRig r;
    r.w.Tick();
    fs::create_directory(r.Photo(0));  // a folder where the file should go
    r.cam->yescam = 1;
    r.Press(KeyCode::R);
    // The count is also the next photo's number, so leaving it at 0 means a later shot tries
    // number 0 again and no gap appears.
    EXPECT_EQ(Prefs::GetInt("CountScreen"), 0);
    EXPECT_FALSE(r.cam->sprites[0]) << "not offered by the browser either";
    EXPECT_TRUE(r.cam->canvasObject->activeSelf()) << "the camera screen comes back";
    EXPECT_NE(test::LogText(r.w.log()).find("could not be written"), std::string::npos);
}

TEST(CaptueCamera, LoadsCountedPhotosSkippingMissingAndBrokenOnesAndBrowsesThem) {
    PhotoRig r(4);
    fs::path data = r.w.app().dataDir();
    WritePhoto(r.Photo(0), 8, 6, 10);
    // photo 1 deleted
    WritePhoto(r.Photo(2), 4, 4, 200);
    std::ofstream(r.Photo(3)) << "not a png";
    WritePhoto(r.Photo(4), 4, 4, 50);  // beyond the list of four: stays on disk only
    // A count of 5 covers numbers 0 to 4, of which the four entries can take 0 to 3.
    Prefs::SetInt("CountScreen", 5);
    r.w.Tick();
    ASSERT_EQ(r.cam->sprites.size(), 4u);
    EXPECT_TRUE(r.cam->sprites[0]);
    EXPECT_FALSE(r.cam->sprites[1]);
    EXPECT_TRUE(r.cam->sprites[2]);
    EXPECT_FALSE(r.cam->sprites[3]);
    EXPECT_EQ(r.cam->sprites[2]->texture->width, 4);
    EXPECT_EQ(r.cam->sprites[2]->texture->pixels.rgb[0], 200);

    // Return on the browser icon (the default) opens it at the first photo.
    r.Press(KeyCode::Return);
    EXPECT_EQ(r.cam->prosmotr, 1);
    EXPECT_TRUE(r.cam->canvasPhotoObject->activeSelf());
    EXPECT_EQ(r.Shown(), 0);
    struct Step {
        KeyCode key;
        int shown;
    };
    // Only entries 0 and 2 hold photos. Right from 0 passes the empty 1 and reaches 2; right again
    // finds 3 empty and stays. Left goes back to 0 and stops there without wrapping round.
    for (Step s : {Step{KeyCode::RightArrow, 2}, Step{KeyCode::RightArrow, 2},
                   Step{KeyCode::LeftArrow, 0}, Step{KeyCode::LeftArrow, 0}}) {
        r.Press(s.key);
        EXPECT_EQ(r.Shown(), s.shown);
        EXPECT_EQ(r.cam->NumI, s.shown);
    }
    // Up closes the browser and, in the same frame, moves the selection to the flash.
    r.Press(KeyCode::UpArrow);
    EXPECT_EQ(r.cam->prosmotr, 0);
    EXPECT_FALSE(r.cam->canvasPhotoObject->activeSelf());
    EXPECT_TRUE(r.cam->canvasObject->activeSelf());
    EXPECT_EQ(r.cam->NumBut, 0);
    EXPECT_EQ(r.cam->ImageBorder->rectTransform().anchoredPosition.x, -100);
}

TEST(CaptueCamera, ReturnOnTheFlashIconTogglesItsOpacity) {
    PhotoRig r;
    r.w.Tick();
    r.Press(KeyCode::DownArrow);  // 1 -> 0: the flash
    ASSERT_EQ(r.cam->NumBut, 0);
    // Three presses switch the flash on, off and on again; an opacity of 0.3 marks it as off.
    for (auto [vsrich, alpha] : {std::pair{1, 1.f}, std::pair{0, 0.3f}, std::pair{1, 1.f}}) {
        r.Press(KeyCode::Return);
        EXPECT_EQ(r.cam->vsrich, vsrich);
        EXPECT_FLOAT_EQ(r.cam->IconFlash->color.a, alpha);
        EXPECT_EQ(r.cam->prosmotr, 0) << "the flash icon does not open the browser";
    }
}

TEST(CaptueCamera, ZoomStopsAtThirtyAndReturnsToSixtyAtTheSameSpeed) {
    PhotoRig r;
    r.w.Tick();
    r.cam->yescam = 1;
    r.Mouse(1, true);
    r.w.RunFor(0.5);  // 30 degrees a second
    EXPECT_NEAR(r.view->fieldOfView, 45, 1);
    // The bar widens by 6.66 for a degree of zoom, so at 45 degrees it is (45 - 60) * -6.66 = 99.9
    // wide. The tolerance of 7 is worth about one degree.
    EXPECT_NEAR(r.cam->ImageLineWT->rectTransform().sizeDelta.x,
                (r.view->fieldOfView - 60) * -6.66f, 7);
    EXPECT_TRUE(r.zoomSound->isPlaying());
    // Two seconds in total would bring the view to 0 if nothing stopped it. The bounds accept a
    // last step that passes 30 by less than a degree.
    r.w.RunFor(1.5);
    EXPECT_LE(r.view->fieldOfView, 30.f);
    EXPECT_GT(r.view->fieldOfView, 29.f);
    EXPECT_FALSE(r.zoomSound->isPlaying()) << "the zoom sound stops at the end";
    EXPECT_EQ(r.cam->stZ, 0);
    r.Mouse(1, false);
    r.w.RunFor(0.5);
    // The way back starts slightly under 30, hence a wider tolerance around 30 + 15 than on the
    // way in.
    EXPECT_NEAR(r.view->fieldOfView, 45, 1.5);
    r.w.RunFor(1.5);
    EXPECT_GE(r.view->fieldOfView, 60.f);
    EXPECT_LT(r.view->fieldOfView, 61.f);
    EXPECT_NEAR(r.cam->ImageLineWT->rectTransform().sizeDelta.x, 0, 7);
}

TEST(CaptueCamera, CrouchShrinksTheBodyWhileControlIsHeldAndStandsAtOnce) {
    PhotoRig r;
    r.body->height = 1.8f;
    r.w.Tick();
    test::Key(r.w.app(), KeyCode::LeftControl, true);
    r.w.RunFor(0.5);
    // The body loses 0.8 a second, so half a second takes it from 1.8 to 1.4 and a full second to
    // the limit of 1.
    EXPECT_NEAR(r.body->height, 1.4f, 0.05f);
    r.w.RunFor(2);
    EXPECT_LE(r.body->height, 1.f);
    EXPECT_GT(r.body->height, 0.95f) << "it stops once at or below 1";
    test::Key(r.w.app(), KeyCode::LeftControl, false);
    // A single frame has to be enough: rising at the crouching rate would take a second.
    r.w.Tick();
    EXPECT_FLOAT_EQ(r.body->height, 1.8f);
}

}  // namespace
