/*
 * Turns touches, or the mouse and the horizontal axis, into a stethoscope position and a dial
 * angle, and checks the dial against the combination. Update sorts the fingers into roles, then
 * Step moves both tools while lockState is 1. Each dial move goes through DialLeft or DialRight,
 * which pass a turn in the wanted direction to CheckNumber and a wrong one to Reset. Those two
 * share sequenceIndex, direction and dialResetCount. Once sequenceIndex reaches the end, Step
 * starts Unlock, which opens the container and leaves through Exit.
 */
#include "game/puzzles/SafeCrackLock.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "game/puzzles/LockContainer.h"
#include "game/puzzles/PuzzleTexts.h"

namespace game {

using namespace engine;

// For angles from 0 to 360 the result runs from 0 to 100: 90 degrees gives 25, and 359 gives 99.7,
// rounded to 100.
int SafeCrackLock::DialNumber(float angle) {
    return static_cast<int>(std::nearbyint(static_cast<double>(angle) / 3.6));
}

float SafeCrackLock::Loudness(float d, float range, float falloff) {
    // With range 0.05 and falloff 0.1, a distance of 0.05 gives 1, 0.1 gives 0.5 and 0.15 gives
    // silence. A falloff of 0 never reaches the division, since one of the two early returns takes
    // each distance.
    if (d > range + falloff) return 0;
    if (d <= range) return 1;
    // Fades across the shell beyond the full-loudness radius, reaching silence at its edge.
    return std::min(1.f, (range + falloff - d) / falloff);
}

AudioSource& SafeCrackLock::Source() {
    return *GetComponentRef<AudioSource>();
}

void SafeCrackLock::FindPlayerCamera() {
    // Awake and Start both call this; a camera already set or found is kept, so the second call
    // only matters when the first found none.
    if (PlayerCamera) return;
    if (GameObject* suka = GameObject::FindWithTag("Suka")) {
        PlayerCamera = suka->GetComponent<Camera>();
        return;
    }
    // A level whose player camera keeps the main camera's tag: the camera the safe's container
    // switched off is the one to give back.
    if (!lockParent) return;
    if (auto* box = lockParent->gameObject().GetComponent<LockContainer>())
        if (box->PlayerCamera) PlayerCamera = box->PlayerCamera->GetComponent<Camera>();
}

void SafeCrackLock::Awake() {
    FindPlayerCamera();
}

void SafeCrackLock::Start() {
    controlsType = "android";
    Log::Info("android");
    thisTransform = &transform();
    FindPlayerCamera();

    Ref<Camera> main = Camera::main();
    Transform& self = transform();
    self.SetPosition(main->transform().position());
    self.SetRotation(main->transform().rotation());
    // Forward is read after the camera's rotation is copied and before the half turn below. Turned
    // first, the safe would move behind the camera instead of in front of it.
    self.SetPosition(self.position() + self.forward() * cameraOffset);
    self.Rotate({0, 180, 0});

    if (randomHotspot) {
        BoxCollider& box = *GetComponentRef<BoxCollider>();
        Vec3 p = hotspotObject->localPosition();
        // Picks a point anywhere across the box's width and height and leaves the depth alone.
        // With centre 1 and size 2, x falls between 0 and 2.
        p.x = box.center.x + box.size.x * Random::Range(-0.5f, 0.5f);
        p.y = box.center.y + box.size.y * Random::Range(-0.5f, 0.5f);
        hotspotObject->SetLocalPosition(p);
    }
    // Taken in world space after the safe is placed and the spot shifted, because Step compares it
    // with the stethoscope's world position.
    hotspot = hotspotObject->position();
    // CheckNumber and Reset flip the direction by negating it, and the dial methods compare it
    // with 1 and -1, so another value would never count as a wrong turn.
    if (direction != 1 && direction != -1) direction = 1;
    lockState = 1;
    Source().volume = 0;
}

void SafeCrackLock::CheckTouch() {
    const int count = Input::touchCount();
    if (count > 2) return;
    const float width = static_cast<float>(Screen::width());
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            // A finger gets its role from where it lands and keeps it while sliding. On a screen
            // 1000 wide, a touch beyond 600 takes the stethoscope, one below 300 the dial, and one
            // between them nothing.
            if (t.position.x > 0.6f * width) {
                touchStethoscope = true;
                touchStethoscopeIndex = i;
            } else if (t.position.x < 0.3f * width) {
                touchDial = true;
                touchDialIndex = i;
            }
        }
        if (t.phase == TouchPhase::Ended) {
            if (touchStethoscope && touchStethoscopeIndex == i) {
                touchStethoscope = false;
                touchStethoscopeIndex = -1;
            }
            if (touchDial && touchDialIndex == i) {
                touchDial = false;
                touchDialIndex = -1;
            }
        }
    }
}

int SafeCrackLock::ReadTouch(int assigned) {
    const int count = Input::touchCount();
    // With one finger left the only valid index is 0, while the assigned index may still be 1 from
    // when there were two.
    if (count == 1) return 0;
    if (count == 2) return assigned;
    return -1;
}

void SafeCrackLock::Update() {
    // Roles are settled first so that Step works with this frame's fingers.
    CheckTouch();
    if (lockState == 1) Step();
}

void SafeCrackLock::Step() {
    const float dt = Time::deltaTime();

    // Focus: a still stethoscope listens, a moving one hears nothing.
    int steth = touchStethoscope ? ReadTouch(touchStethoscopeIndex) : -1;
    // When the stethoscope has a finger but ReadTouch gives -1, focus keeps its last value.
    if (!touchStethoscope || steth >= 0) {
        float target = 1;
        if (touchStethoscope)
            target = Input::GetTouch(steth).phase == TouchPhase::Moved ? 0.f : 1.f;
        else
            target = Input::GetAxis("Mouse X") != 0 ? 0.f : 1.f;
        // Closes a share of the gap each frame: at 0.02 seconds the share is 0.1, so focus goes
        // from 0 to 0.1, then 0.19. The clamp stops frames longer than 0.2 seconds from
        // overshooting the target.
        const float k = std::clamp(5 * dt, 0.f, 1.f);
        focus += (target - focus) * k;
    }

    // Stethoscope: follows the finger (or the mouse) over the door.
    Ref<Camera> main = Camera::main();
    Vec2 pointer = Input::mousePosition();
    if (touchStethoscope && steth >= 0) pointer = Input::GetTouch(steth).position;
    RaycastHit hit;
    // Only a hit on this object's own collider within 50 units moves the stethoscope. On a miss
    // its position and the volume stay as they were.
    if (Physics::Raycast(main->ScreenPointToRay(pointer), hit, 50) &&
        &hit.collider->gameObject() == &gameObject()) {
        stethoscope->SetPosition(hit.point + Vec3::forward() * 0.02f);
        // Focus shifts it up to 0.02 along its own axis. The position is set afresh from the hit
        // point above, so these shifts do not add up from frame to frame.
        stethoscope->SetPosition(stethoscope->position() +
                                 stethoscope->forward() * (-0.02f * focus));
        const float d = (stethoscope->position() - hotspot).magnitude();
        // Both factors have to be high: halfway through the falloff with focus at 0.5, the volume
        // is 0.25.
        Source().volume = Loudness(d, hotspotRange, hotspotFalloff) * focus;
    }

    // Dial.
    int dialTouch = touchDial ? ReadTouch(touchDialIndex) : -1;
    bool dialMoved = false;
    if (touchDial) {
        if (dialTouch >= 0) {
            // Only the sign of the drag is used; the turning speed comes from dialSpeed, however
            // fast the finger moves.
            const float dx = Input::GetTouch(dialTouch).deltaPosition.x;
            dialMoved = dx != 0;
            const bool swapped = Input::touchCount() == 2;
            if (dx > 0) swapped ? DialLeft(1) : DialRight(1);
            if (dx < 0) swapped ? DialRight(1) : DialLeft(1);
        }
    } else {
        const float h = Input::GetAxis("Horizontal");
        if (h > 0) DialLeft(1);
        if (h < 0) DialRight(1);
    }
    dialResetCount = std::clamp(dialResetCount, 0.f, dialReset * 3.6f);

    // Turning sound.
    if (touchDial) {
        if (dialMoved) DialRotate();
    } else if (Input::GetAxis("Horizontal") != 0) {
        DialRotate();
    } else if (lockState != 2 && Source().isPlaying()) {
        Source().Stop();
    }

    if (sequenceIndex >= static_cast<int>(sequence.size())) {
        // Set before the sequence starts, so Update stops calling Step and Unlock is not started
        // again on the next frame. An empty combination counts as complete and opens the safe in
        // the first Step.
        lockState = 2;
        StartSequence(Unlock());
    }
}

void SafeCrackLock::CheckNumber() {
    // DialLeft and DialRight are also registered methods and can be called outside Step, so this
    // keeps the read below inside the sequence.
    if (sequenceIndex >= static_cast<int>(sequence.size())) return;
    // The combination counts against the angle: a dialTarget of 90 is number 25, which matches an
    // entry of 75. Passing over the number is enough; the dial need not stop there. At speed 100
    // and 0.02 seconds a frame turns 2 degrees, less than the 3.6 of one number.
    if (100 - DialNumber(dialTarget) != sequence[sequenceIndex]) return;
    // A number found wipes out the wrong turning collected so far, and the flip below makes the
    // next number count only on the opposite turn.
    dialResetCount = 0;
    ++sequenceIndex;
    direction = -direction;
    Source().PlayOneShot(soundClick);
}

void SafeCrackLock::DialLeft(float multiplier) {
    dialTarget -= dialSpeed * Time::deltaTime() * multiplier;
    // Keeps the angle within 0 to 360; one correction is enough while a single step stays under a
    // full turn.
    if (dialTarget < 0) dialTarget += 360;
    // Direction 1 wants left turns and -1 right turns. The dial has already moved by now, so a
    // wrong turn still shows.
    if (direction == -1) {
        Reset();
        return;
    }
    CheckNumber();
}

void SafeCrackLock::DialRight(float multiplier) {
    dialTarget += dialSpeed * Time::deltaTime() * multiplier;
    if (dialTarget > 360) dialTarget -= 360;
    if (direction == 1) {
        Reset();
        return;
    }
    CheckNumber();
}

void SafeCrackLock::Reset() {
    // Adds up the degrees turned the wrong way, also across pauses. With dialReset at 20 the limit
    // is 72 degrees, about 0.72 seconds at speed 100.
    dialResetCount += dialSpeed * Time::deltaTime();
    if (dialResetCount < dialReset * 3.6f) return;
    if (sequenceIndex > 0) {
        // Each number found flipped the direction once, so after an odd count it has to be flipped
        // back to the one the combination starts with. After an even count it is already right.
        if (sequenceIndex % 2 != 0) direction = -direction;
        sequenceIndex = 0;
    }
    dialResetCount = 0;
    Source().PlayOneShot(soundReset);
}

void SafeCrackLock::DialRotate() {
    AudioSource& src = Source();
    src.clip = soundTurn;
    // Called on each frame of turning, so the clip is only started when it is not already running.
    if (!src.isPlaying()) src.Play();
    Vec3 e = dial->localEulerAngles();
    // The visible dial snaps to whole numbers while dialTarget keeps the exact angle: 91 degrees
    // is drawn as 90.
    e.z = DialNumber(dialTarget) * 3.6f;
    dial->SetLocalEulerAngles(e);
}

Sequence SafeCrackLock::Unlock() {
    Source().Stop();
    Source().PlayOneShot(soundUnlock);
    // Exit destroys this object along with its audio source, so the wait gives the unlock sound
    // time to be heard.
    co_await Wait(1);
    Ref<LockContainer> container = lockParent->gameObject().GetComponentRef<LockContainer>();
    // Has to come before Activate, which would otherwise treat the container as still locked.
    container->locked = false;
    container->Activate();
    // Activate has just switched the player's camera off with the other controls, so it is turned
    // on again afterwards.
    PlayerCamera->SetEnabled(true);
    Exit();
}

// Shared by solving and aborting. It brings back the camera, the player and the container
// component, but not the on-screen controls, which is why the abort button calls SetControls
// itself.
void SafeCrackLock::Exit() {
    PlayerCamera->SetEnabled(true);
    activator->SetActive(true);
    lockParent->gameObject().GetComponentRef<LockContainer>()->SetEnabled(true);
    Destroy(gameObject());
}

void SafeCrackLock::OnGUI() {
    UseSkin(GUISkin);
    if (GUI::Button(abortRect, PuzzleText(abortText))) {
        PlayerCamera->SetEnabled(true);
        // The safe stays locked, but the player gets the on-screen controls back.
        lockParent->gameObject().GetComponentRef<LockContainer>()->SetControls(true);
        Exit();
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    GUI::Label({0, h - 100, w, 100}, PuzzleText(kHelpText));
}

void SafeCrackLock::Describe(ClassBuilder<SafeCrackLock>& c) {
    c.field("thisTransform", &SafeCrackLock::thisTransform)
        .field("PlayerCamera", &SafeCrackLock::PlayerCamera)
        .field("stethoscope", &SafeCrackLock::stethoscope)
        .field("hotspotObject", &SafeCrackLock::hotspotObject)
        .field("focus", &SafeCrackLock::focus)
        .field("dial", &SafeCrackLock::dial)
        .field("dialSpeed", &SafeCrackLock::dialSpeed)
        .field("dialTarget", &SafeCrackLock::dialTarget)
        .field("hotspot", &SafeCrackLock::hotspot)
        .field("hotspotRange", &SafeCrackLock::hotspotRange)
        .field("hotspotFalloff", &SafeCrackLock::hotspotFalloff)
        .field("sequence", &SafeCrackLock::sequence)
        .field("sequenceIndex", &SafeCrackLock::sequenceIndex)
        .field("direction", &SafeCrackLock::direction)
        .field("dialReset", &SafeCrackLock::dialReset)
        .field("dialResetCount", &SafeCrackLock::dialResetCount)
        .field("lockState", &SafeCrackLock::lockState)
        .field("randomHotspot", &SafeCrackLock::randomHotspot)
        .field("lockParent", &SafeCrackLock::lockParent)
        .field("cameraOffset", &SafeCrackLock::cameraOffset)
        .field("activator", &SafeCrackLock::activator)
        .field("soundTurn", &SafeCrackLock::soundTurn)
        .field("soundClick", &SafeCrackLock::soundClick)
        .field("soundReset", &SafeCrackLock::soundReset)
        .field("soundUnlock", &SafeCrackLock::soundUnlock)
        .field("GUISkin", &SafeCrackLock::GUISkin)
        .field("abortRect", &SafeCrackLock::abortRect)
        .field("abortText", &SafeCrackLock::abortText)
        .field("controlsType", &SafeCrackLock::controlsType)
        .field("touchStethoscope", &SafeCrackLock::touchStethoscope)
        .field("touchStethoscopeIndex", &SafeCrackLock::touchStethoscopeIndex)
        .field("touchDial", &SafeCrackLock::touchDial)
        .field("touchDialIndex", &SafeCrackLock::touchDialIndex)
        .method("DialLeft", &SafeCrackLock::DialLeft)
        .method("DialRight", &SafeCrackLock::DialRight)
        .method("DialRotate", &SafeCrackLock::DialRotate)
        .method("Unlock", &SafeCrackLock::Unlock)
        .method("Exit", &SafeCrackLock::Exit)
        .method("Reset", &SafeCrackLock::Reset)
        .method("CheckTouch", &SafeCrackLock::CheckTouch);
}

}  // namespace game
