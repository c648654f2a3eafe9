/*
 * Runs a hand-held photo camera from the keyboard and mouse, with its photos kept as numbered PNG
 * files. Start loads the saved photos into the picture list, Update reads the keys and moves a
 * small set of 0/1 flags, and LateUpdate handles crouching and zoom. A shot is split in two:
 * Update hides the camera screen and lights the flash, then a sequence reads the finished frame,
 * saves it and puts the screen back. The stored photo count is both the number of photos and the
 * number of the next file, so it may go up only after a successful write.
 */
#include "game/photo/CaptueCamera.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Png.h"
#include "engine/render/RenderDevice.h"

namespace game {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFieldOfView = 60;
constexpr float kZoomedFieldOfView = 30;
// Both colours are white and differ in alpha alone, so the flash icon is dimmed rather than hidden
// when off.
const Color kFlashOff{1, 1, 1, 0.3f};
const Color kFlashOn{1, 1, 1, 1};

// The error_code form of is_regular_file does not throw: a missing file or a directory simply
// gives nullopt. An empty file gives an empty vector instead, and it is left to the PNG decoder to
// turn that down.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk may show up only here; the
    // stream state has to be read after the close.
    out.close();
    return !out.fail();
}

}  // namespace

std::string CaptueCamera::PhotoPath(int k) {
    // Built from a number only, so it always names a file directly in the data folder.
    return (fs::path(Application::persistentDataPath()) / ("IMG_" + std::to_string(k) + ".png"))
        .string();
}

// Each picture holds a plain pointer to its texture. Both live on the heap behind unique_ptr, so
// growing the two vectors does not move them and the pointers stay valid. The members are
// destroyed in reverse order of declaration, pictures before the textures they point to.
Sprite* CaptueCamera::Keep(Pixels pixels) {
    auto texture = std::make_unique<Texture>();
    texture->name = "IMG";
    texture->kind = "textures";
    texture->width = pixels.width;
    texture->height = pixels.height;
    texture->pixels = std::move(pixels);
    auto picture = std::make_unique<Sprite>();
    picture->name = texture->name;
    picture->kind = "sprites";
    picture->texture = texture.get();
    picture->rect =
        Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    textures_.push_back(std::move(texture));
    pictures_.push_back(std::move(picture));
    return pictures_.back().get();
}

void CaptueCamera::Start() {
    CountScreen = Prefs::GetInt(keyCountScreen);
    // Photo k goes to entry k: photos past the end of the list stay on disk only.
    const int loadable = static_cast<int>(std::min<size_t>(sprites.size(), INT_MAX));
    for (int k = 0; k < std::min(CountScreen, loadable); ++k) {
        std::string path = PhotoPath(k);
        auto bytes = ReadFile(path);
        if (!bytes) continue;  // deleted or unreadable: skipped, the others keep their numbers
        std::string error;
        auto pixels = DecodePng(*bytes, &error);
        if (!pixels) {
            Log::Warning("photo " + path + " is skipped: " + error);
            continue;
        }
        Sprite* s = Keep(std::move(*pixels));
        s->name = "IMG_" + std::to_string(k);
        sprites[static_cast<size_t>(k)] = s;
    }
}

// Does no range check of its own: callers test the index with exists() first. The index is
// remembered in NumI, and the next arrow key searches on from there.
void CaptueCamera::Show(int index) {
    ImageShowPhoto->sprite = sprites[static_cast<size_t>(index)];
    NumI = index;
}

void CaptueCamera::PlayButton() {
    _AudioSource->PlayOneShot(clipCamBut);
}

void CaptueCamera::Update() {
    const int count = static_cast<int>(std::min<size_t>(sprites.size(), INT_MAX));
    // The range is tested before the list is indexed, and an empty entry counts as no photo.
    // Paging therefore steps over gaps: with entries 0 and 3 filled, the right arrow goes from 0
    // straight to 3.
    auto exists = [&](int i) { return i >= 0 && i < count && sprites[static_cast<size_t>(i)]; };

    if (prosmotr == 1) {
        if (Input::GetKeyDown(KeyCode::RightArrow)) {
            // NumI is clamped before the search, so a value outside the list still gives a valid
            // start: -5 becomes -1 and the search begins at 0. When nothing is found, the current
            // photo stays.
            for (int i = std::max(NumI, -1) + 1; i < count; ++i)
                if (exists(i)) {
                    Show(i);
                    break;
                }
        } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            for (int i = std::min(NumI - 1, count - 1); i >= 0; --i)
                if (exists(i)) {
                    Show(i);
                    break;
                }
        }
        if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow)) {
            canvasPhotoObject->SetActive(false);
            canvasObject->SetActive(true);
            prosmotr = 0;
        }
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        PlayButton();
        if (NumBut == 0) {
            vsrich = vsrich == 0 ? 1 : 0;
            IconFlash->color = vsrich == 1 ? kFlashOn : kFlashOff;
        } else if (NumBut == 1) {
            canvasObject->SetActive(false);
            // Opens at the last viewed photo, or at the next filled entry after it. If there is
            // none from NumI to the end, the image keeps what it showed before.
            for (int i = std::max(NumI, 0); i < count; ++i)
                if (exists(i)) {
                    Show(i);
                    break;
                }
            canvasPhotoObject->SetActive(true);
            prosmotr = 1;
        }
    }
    // Reads NumBut, so it must be called after the selection has changed.
    auto moveBorder = [&] {
        const Image& icon = NumBut == 0 ? *IconFlash : *IconPhoto;
        ImageBorder->rectTransform().anchoredPosition =
            const_cast<Image&>(icon).rectTransform().anchoredPosition;
    };
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
        PlayButton();
        NumBut = NumBut == 0 ? 1 : 0;
        moveBorder();
    }
    if (Input::GetKeyDown(KeyCode::DownArrow)) {
        PlayButton();
        NumBut = NumBut == 1 ? 0 : 1;
        moveBorder();
    }
    // The camera screen is hidden and the flash lit before the sequence starts, because the photo
    // is a copy of the whole frame. TakeScrShot undoes both.
    if (Input::GetKeyDown(KeyCode::R) && yescam == 1) {
        canvasObject->SetActive(false);
        if (vsrich == 1) SpotLight->SetActive(true);
        _AudioSource->PlayOneShot(clipClipShot);
        StartSequence("TakeScrShot", TakeScrShot());
    }
    if (!CamAnimation->isPlaying()) CameraObject->SetActive(false);
    // The camera screen and the shutter wait for the raising clip to end. NameAnimUpCam has to be
    // the name that clip plays under, or the wait is over too early.
    if (canv == 1 && !CamAnimation->IsPlaying(NameAnimUpCam)) {
        canvasObject->SetActive(true);
        canv = 0;
        yescam = 1;
    }
    // The key is ignored while a clip plays, so a raise or a lowering cannot be cut short and
    // UpDown stays in step with the animation.
    if (prosmotr == 0 && Input::GetKeyDown(KeyCode::E) && !CamAnimation->isPlaying()) {
        _AudioSource->PlayOneShot(clipCameraUpDown);
        if (UpDown == 1) {
            CameraObject->SetActive(true);
            canvasObject->SetActive(false);
            // The shutter and zoom are barred as soon as lowering begins, and the view angle jumps
            // back to 60 so that no zoom is left once the camera is down.
            yescam = 0;
            _Camera->fieldOfView = kFieldOfView;
            CamAnimation->clip = animClipDown;
        } else {
            CameraObject->SetActive(true);
            canv = 1;
            CamAnimation->clip = animClipUp;
        }
        CamAnimation->Play();
        UpDown = UpDown == 1 ? 0 : 1;
    }
}

void CaptueCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    if (Input::GetKey(KeyCode::LeftControl)) {
        // Crouching takes about one second, as (1.8 - 1) / 0.8 = 1, while standing up is
        // immediate. The test comes before the subtraction, so the height can end one step below
        // 1.
        if (_CharacterController->height > 1) _CharacterController->height -= 0.8f * dt;
    } else {
        _CharacterController->height = 1.8f;
    }

    Camera& cam = *_Camera;
    // The zoom bar is empty at 60 degrees and grows as the angle narrows: 45 degrees gives -15 *
    // -6.66 = 99.9 and 30 degrees gives 199.8.
    ImageLineWT->rectTransform().sizeDelta.x = (cam.fieldOfView - kFieldOfView) * -6.66f;

    if (Input::GetMouseButton(1) && yescam == 1) {
        stZ2 = 0;
        if (cam.fieldOfView > kZoomedFieldOfView) {
            cam.fieldOfView -= SpeedField * dt;
            // stZ lets the sound start once per zoom instead of on each frame. The opposite flag
            // is cleared above, so that letting go of the button can start the zoom-out sound.
            if (stZ == 0) {
                _AudioSourceZoom->clip = clipCamZoom;
                _AudioSourceZoom->Play();
                stZ = 1;
            }
        } else {
            stZ = 0;
            _AudioSourceZoom->Stop();
        }
    } else if (!Input::GetMouseButton(1)) {
        stZ = 0;
        if (cam.fieldOfView < kFieldOfView) {
            cam.fieldOfView += SpeedField * dt;
            if (stZ2 == 0) {
                _AudioSourceZoom->clip = clipCamZoom;
                _AudioSourceZoom->Play();
                stZ2 = 1;
            }
        } else {
            _AudioSourceZoom->Stop();
            stZ2 = 0;
        }
    }
}

Sequence CaptueCamera::TakeScrShot() {
    // Waits until the frame is drawn, so that the picture has the flash in it and not the camera
    // screen.
    co_await EndOfFrame();
    Pixels screen = Runtime::Current().Get<RenderDevice>().ReadScreen();
    std::string path = PhotoPath(CountScreen);
    std::vector<uint8_t> png = EncodePng(screen);
    // An empty encoding counts as a failed write. A partly written file does no harm to the
    // numbering, since the next photo opens the same path and truncates it.
    bool written = !png.empty() && WriteFile(path, png);
    if (written) {
        Log::Info(path);
        if (CountScreen < INT_MAX) ++CountScreen;
        Prefs::SetInt(keyCountScreen, CountScreen);
    } else {
        // Not counted: the next photo takes the same number, and nothing on disk goes missing.
        Log::Error("the photo " + path + " could not be written");
    }
    // Restored before the early return, so a failed write also brings the camera screen back and
    // turns the flash off.
    canvasObject->SetActive(true);
    SpotLight->SetActive(false);
    if (!written) co_return;
    // The picture goes into the first empty entry; with none left, the photo is on disk only. The
    // pixels are moved out of screen, so the loop must stop after one entry. The count has already
    // gone up, hence the minus one: photo 4 raises it to 5 and is named IMG_4.
    for (Ref<Sprite>& entry : sprites)
        if (!entry) {
            entry = Keep(std::move(screen));
            entry->name = "IMG_" + std::to_string(CountScreen - 1);
            break;
        }
}

// The texture and picture stores are left out, since Keep fills them at run time.
void CaptueCamera::Describe(ClassBuilder<CaptueCamera>& c) {
    c.field("CamAnimation", &CaptueCamera::CamAnimation)
        .field("_Camera", &CaptueCamera::_Camera)
        .field("animClipUp", &CaptueCamera::animClipUp)
        .field("animClipDown", &CaptueCamera::animClipDown)
        .field("UpDown", &CaptueCamera::UpDown)
        .field("canv", &CaptueCamera::canv)
        .field("yescam", &CaptueCamera::yescam)
        .field("vsrich", &CaptueCamera::vsrich)
        .field("prosmotr", &CaptueCamera::prosmotr)
        .field("NumI", &CaptueCamera::NumI)
        .field("CameraObject", &CaptueCamera::CameraObject)
        .field("canvasObject", &CaptueCamera::canvasObject)
        .field("canvasPhotoObject", &CaptueCamera::canvasPhotoObject)
        .field("SpotLight", &CaptueCamera::SpotLight)
        .field("NameAnimUpCam", &CaptueCamera::NameAnimUpCam)
        .field("SpeedField", &CaptueCamera::SpeedField)
        .field("ImageLineWT", &CaptueCamera::ImageLineWT)
        .field("ImageShowPhoto", &CaptueCamera::ImageShowPhoto)
        .field("IconFlash", &CaptueCamera::IconFlash)
        .field("IconPhoto", &CaptueCamera::IconPhoto)
        .field("ImageBorder", &CaptueCamera::ImageBorder)
        .field("sprites", &CaptueCamera::sprites)
        .field("NumBut", &CaptueCamera::NumBut)
        .field("_AudioSource", &CaptueCamera::_AudioSource)
        .field("_AudioSourceZoom", &CaptueCamera::_AudioSourceZoom)
        .field("clipCameraUpDown", &CaptueCamera::clipCameraUpDown)
        .field("clipClipShot", &CaptueCamera::clipClipShot)
        .field("clipCamBut", &CaptueCamera::clipCamBut)
        .field("clipCamZoom", &CaptueCamera::clipCamZoom)
        .field("stZ", &CaptueCamera::stZ)
        .field("stZ2", &CaptueCamera::stZ2)
        .field("_CharacterController", &CaptueCamera::_CharacterController)
        .field("CountScreen", &CaptueCamera::CountScreen);
}

}  // namespace game
