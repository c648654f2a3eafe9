/*
 * Runs a wire-cutting bomb puzzle that opens or fails a lock container. Start shuffles the wires
 * and deals each a role, which is stored as the wire's object name and read back when it is cut.
 * Each frame the clock runs first, then the camera orbit, then wire selection by tap or pointer,
 * and last the progress of a cut. A cut can count towards winning, count towards failing or speed
 * up the clock. Both endings stop the clock, wait for their sound, pass the result to the
 * container and destroy the puzzle object.
 */
#include "game/puzzles/BombDefusalLock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/Physics.h"
#include "engine/physics/TapPicking.h"
#include "game/puzzles/LockContainer.h"
#include "game/puzzles/PuzzleTexts.h"

namespace game {

using namespace engine;

namespace {

// Swaps from the last element down to index 1. The size is cast to int before the subtraction, so
// an empty array gives -1 and the loop does not run; unsigned arithmetic would wrap around.
template <class T>
void ShuffleCycle(std::vector<T>& a) {
    for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
        const int j = Random::Range(0, i);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
}

// Gives null when there is no such child. AssignRoles uses the result unchecked, so each wire must
// have a WireCut child; IconCut may be absent.
GameObject* Child(Transform& t, std::string_view name) {
    Transform* c = t.Find(name);
    return c ? &c->gameObject() : nullptr;
}

}  // namespace

void BombDefusalLock::RandomizeBuiltinArray(std::vector<Ref<Transform>>& array) {
    ShuffleCycle(array);
}

void BombDefusalLock::RandomizeBuiltinArrayColor(std::vector<Color>& array) {
    ShuffleCycle(array);
}

// Minutes, seconds and tenths, each rounded down: 75.38 gives 1 minute, 15 seconds and 3 tenths,
// shown as "01:15:3".
std::string BombDefusalLock::FormatTime(float t) {
    const int m = static_cast<int>(std::floor(t / 60));
    const int s = static_cast<int>(std::floor(t - m * 60.f));
    const int tenths = static_cast<int>(std::floor(std::fmod(t, 1.f) * 10));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%d", m, s, tenths);
    return buf;
}

Material& BombDefusalLock::MaterialOf(Transform& t) {
    return *t.gameObject().GetComponentRef<MeshRenderer>()->material();
}

// Speed 1 runs the cutting clip forwards, -1 runs it backwards and 0 holds it still. If
// cutterAnimation names no state, the speed is left alone.
void BombDefusalLock::SetCutterSpeed(float speed) {
    Ref<Animation> anim = cutterObject->gameObject().GetComponentRef<Animation>();
    anim->Play();
    if (AnimationState* s = anim->State(cutterAnimation)) s->speed = speed;
}

void BombDefusalLock::Start() {
    controlsType = "android";
    Log::Info("android");
    thisTransform = &transform();
    activator->SetActive(false);
    if (static_cast<int>(wires.size()) < winWiresCount + failWiresCount + timerWiresCount)
        Log::Warning(
            "The number of win/fail/timer wires is larger than the total number of wires "
            "available");
    // Both shuffles must come before AssignRoles, which deals roles and colours in list order; the
    // shuffling is what makes the layout random.
    RandomizeBuiltinArray(wires);
    RandomizeBuiltinArrayColor(wireColors);
    // Each of the three roles has its own colour index. With fewer colours no roles are dealt, and
    // the wires keep their own names.
    if (wireColors.size() < 3)
        Log::Warning("Must have at least 3 wire colors");
    else
        AssignRoles();
    highlightShader = Shader::Find("Self-Illumin/Diffuse");
    // This object's own shader serves as the normal look: it is what wires and beeper are given
    // when a highlight ends.
    tempShader = GetComponentRef<MeshRenderer>()->sharedMaterial()->shader();
    SetCutterSpeed(0);
}

// Deals win roles first, then fail, then timer, counting each number down to zero. Five wires with
// counts 2, 1 and 1 become two win wires, a fail wire and a timer wire, and the fifth keeps its
// name and colour. The severed WireCut piece gets the same colour and stays hidden until the cut.
void BombDefusalLock::AssignRoles() {
    for (Ref<Transform>& wire : wires) {
        Transform& w = *wire;
        GameObject& cut = *Child(w, "WireCut");
        cut.SetActive(false);
        const char* role = nullptr;
        size_t colour = 0;
        if (winWiresCount > 0) {
            --winWiresCount;
            role = "winWire";
            colour = 0;
        } else if (failWiresCount > 0) {
            --failWiresCount;
            role = "failWire";
            colour = 1;
        } else if (timerWiresCount > 0) {
            --timerWiresCount;
            role = "timerWire";
            colour = 2;
        }
        if (!role) continue;
        w.gameObject().name = role;
        MaterialOf(w).SetColor(wireColors[colour]);
        MaterialOf(cut.transform()).SetColor(wireColors[colour]);
    }
}

void BombDefusalLock::Update() {
    const float dt = Time::deltaTime();
    if (!decided()) {
        Countdown(dt);
        // The outcome is tested again before each step, because the clock or a rough turn may have
        // ended the game earlier in this same frame.
        if (!decided() && Input::GetButton("Fire3")) Orbit(dt);
        if (!decided() && !isCuttingWire) TapWire();
        if (!decided() && !isCuttingWire) Point(dt);
    }
    if (currentWire) {
        if (Input::GetButtonDown("Fire1")) StartCutting();
        if (isCuttingWire) {
            wireCutTimeCount += dt;
            if (wireCutTimeCount >= wireCutTime) Cut();
        }
    }
    // A tapped cut runs on by itself; only a held button's release stops one early.
    if (Input::GetButtonUp("Fire1") && !tapCut_) StartSequence(StopCutting(0));
}

// Starts a cut from the first unused touch that lands on a wire; further touches in the frame are
// ignored. tapCut_ keeps the release of Fire1 from stopping this cut.
void BombDefusalLock::TapWire() {
    Ref<Camera> cam = cameraObject->gameObject().GetComponentRef<Camera>();
    // This frame's presses, as the engine's taps read them: a quick tap may begin and end
    // within one frame.
    for (const InputEvent& e : Input::state().frameEvents) {
        if (e.consumed || e.kind != InputEvent::Kind::Touch || e.phase != TouchPhase::Began)
            continue;
        RaycastHit hit;
        if (!PickTap(*cam, e.position, hit) || !hit.collider->gameObject().CompareTag("Mkwire"))
            continue;
        Select(hit.collider->transform());
        StartCutting();
        tapCut_ = true;
        return;
    }
}

void BombDefusalLock::Countdown(float dt) {
    // timerSpeed scales the clock, so setting it to 0 stops the countdown.
    timeLeft -= dt * timerSpeed;
    minutes = static_cast<int>(std::floor(timeLeft / 60));
    seconds = static_cast<int>(std::floor(timeLeft - minutes * 60.f));
    timerObject->gameObject().GetComponentRef<TextMesh>()->text = FormatTime(timeLeft);
    if (timeLeft <= 10) {
        // The beep rate follows timerSpeedChange, not timerSpeed. With a value of 2, the count
        // reaches 1 after half a second, and in the last five seconds it reaches 0.5 after a
        // quarter of a second.
        beeperCount += dt * timerSpeedChange;
        if (beeperCount >= 1 || (timeLeft <= 5 && beeperCount >= 0.5f)) {
            StartSequence(HighlightObject(beeperObject, 0.2f));
            beeperCount = 0;
        } else if (timeLeft <= 2 && beeperCount >= 0) {
            StartSequence(HighlightObject(beeperObject, 0.5f));
            beeperCount = 0;
        }
    }
    // Comes after the time has been written, because Fail replaces that text with its own.
    if (timeLeft <= 0) StartSequence(Fail());
}

// Turns the camera around the bomb, first about the camera's right axis, then about its up axis as
// it stands after the first turn. The angles compared with rotateFailSpeed are per frame, not per
// second. rotateFailTime is a budget that each too fast frame reduces by dt: 0.5 lasts about 25
// frames of 0.02 seconds.
void BombDefusalLock::Orbit(float dt) {
    Transform& cam = *cameraObject;
    const Vec3 centre = transform().position();
    const float pitch = Input::GetAxis("Mouse Y") * dt * -rotateSpeed;
    cam.RotateAround(centre, cam.right(), pitch);
    const float yaw = Input::GetAxis("Mouse X") * dt * rotateSpeed;
    cam.RotateAround(centre, cam.up(), yaw);
    if (std::fabs(pitch) > rotateFailSpeed || std::fabs(yaw) > rotateFailSpeed) {
        rotateFailTime -= dt;
        StartSequence(HighlightObject(beeperObject, 0.1f));
        if (rotateFailTime <= 0) StartSequence(Fail());
    }
}

void BombDefusalLock::Point(float dt) {
    Ref<Camera> cam = cameraObject->gameObject().GetComponentRef<Camera>();
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, 100) &&
        hit.collider->gameObject().CompareTag("Mkwire")) {
        Select(hit.collider->transform());
    }
    Ref<Animation> anim = cutterObject->gameObject().GetComponentRef<Animation>();
    // Progress of an abandoned cut drains in real time while the cutter still moves, so pressing
    // again soon resumes part of it. Once the clip has stopped, progress returns to zero.
    if (anim->isPlaying() && wireCutTimeCount > 0)
        wireCutTimeCount -= dt;
    else
        wireCutTimeCount = 0;
}

// Moves the highlight, the hidden icon and the cutter to the given wire. Selecting the same wire
// again is allowed, and the pointer does so on each frame it rests there.
void BombDefusalLock::Select(Transform& wire) {
    if (currentWire && currentWire.get() != &wire)
        if (GameObject* icon = Child(*currentWire, "IconCut")) icon->SetActive(true);
    currentWire = &wire;
    MaterialOf(wire).SetShader(highlightShader.get());
    if (GameObject* icon = Child(wire, "IconCut")) icon->SetActive(false);
    const Vec3 bomb = transform().position();
    const Vec3 look = cutterObject->position() - bomb;
    // A direction of almost zero length has no usable rotation, so the cutter then keeps the one
    // it has.
    if (look.sqrMagnitude() > 1e-12f) cutterObject->SetRotation(Quat::LookRotation(look));
    Vec3 centre{};
    // The sphere collider's centre is used as an offset from the bomb's position. A wire without
    // such a collider sends the cutter to the bomb's own position.
    if (auto* sphere = wire.gameObject().GetComponent<SphereCollider>()) centre = sphere->center;
    StartSequence(MoveTo(cutterObject, bomb + centre, 0.2f));
    // Cut wires are destroyed but stay in the list, so each reference is tested before use.
    for (Ref<Transform>& other : wires)
        if (other && other.get() != &wire) MaterialOf(*other).SetShader(tempShader.get());
}

void BombDefusalLock::Cut() {
    Transform& wire = *currentWire;
    StartSequence(StopCutting(1));
    const std::string role = wire.gameObject().name;
    // Once the bomb is defused or gone off, a cut changes nothing more.
    if (role == "winWire") {
        // The counter drops before the test: with cutsToWin at 2, the first win wire leaves 1 and
        // the second leaves 0 and unlocks.
        if (--cutsToWin <= 0 && !decided()) StartSequence(Unlock());
    } else if (role == "failWire") {
        if (--cutsToFail <= 0 && !decided()) StartSequence(Fail());
    } else if (role == "timerWire") {
        // Repeated timer wires multiply: with a change of 1.5, a speed of 1 becomes 1.5, then
        // 2.25. After an ending the speed is 0 and stays 0.
        timerSpeed *= timerSpeedChange;
    }
    if (GameObject* cut = Child(wire, "WireCut")) {
        cut->SetActive(true);
        // The severed piece must be moved to the wire's parent before the wire is destroyed, or it
        // would vanish with it.
        cut->transform().SetParent(wire.parent());
    }
    GetComponentRef<AudioSource>()->PlayOneShot(soundCut);
    Destroy(wire.gameObject());
}

void BombDefusalLock::StartCutting() {
    isCuttingWire = true;
    SetCutterSpeed(1);
}

// The cutting flags drop before the wait, while the selection and the cutter's backward run come
// after it. A finished cut passes 1, which delays the reopening for a second; a released button
// passes 0.
Sequence BombDefusalLock::StopCutting(float delay) {
    isCuttingWire = false;
    tapCut_ = false;
    co_await Wait(delay);
    currentWire = nullptr;
    SetCutterSpeed(-1);
}

Sequence BombDefusalLock::HighlightObject(Ref<Transform> target, float beepTime) {
    MaterialOf(*target).SetShader(highlightShader.get());
    GetComponentRef<AudioSource>()->PlayOneShot(soundBeep);
    co_await Wait(beepTime);
    // The target may have been destroyed during the wait, so it is tested again.
    if (target) MaterialOf(*target).SetShader(tempShader.get());
}

Sequence BombDefusalLock::MoveTo(Ref<Transform> movedObject, Vec3 targetPosition, float moveTime) {
    float r = moveTime;
    while (r > 0) {
        const float dt = Time::deltaTime();
        r -= dt;
        co_await Wait(dt);
        const float f = std::clamp((moveTime - r) / moveTime, 0.f, 1.f);
        movedObject->SetPosition(Vec3::Lerp(movedObject->position(), targetPosition, f));
    }
    movedObject->SetPosition(targetPosition);
}

Sequence BombDefusalLock::Unlock() {
    timerSpeed = 0;
    success = true;
    AudioSource& src = *GetComponentRef<AudioSource>();
    src.Stop();
    src.PlayOneShot(soundUnlock);
    co_await Wait(2);
    // The container's object is switched on and its lock cleared before Activate is called. Exit
    // comes last because it destroys this puzzle.
    lockParent->gameObject().SetActive(true);
    Ref<LockContainer> box = lockParent->gameObject().GetComponentRef<LockContainer>();
    box->locked = false;
    box->Activate();
    Exit();
}

// Takes the same course as Unlock with a shorter wait, but leaves the container's locked flag as
// it is and calls FailActivate.
Sequence BombDefusalLock::Fail() {
    timerSpeed = 0;
    failure = true;
    timerObject->gameObject().GetComponentRef<TextMesh>()->text = "BYE BYE";
    GetComponentRef<AudioSource>()->PlayOneShot(soundFail);
    co_await Wait(1);
    lockParent->gameObject().SetActive(true);
    lockParent->gameObject().GetComponentRef<LockContainer>()->FailActivate();
    Exit();
}

// Also offered by name through Describe, so it can close the puzzle without a win or a failure;
// the container is enabled again in each case.
void BombDefusalLock::Exit() {
    activator->SetActive(true);
    lockParent->gameObject().GetComponentRef<LockContainer>()->SetEnabled(true);
    Destroy(gameObject());
}

void BombDefusalLock::OnGUI() {
    UseSkin(GUISkin);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The help text takes a strip 60 units high across the bottom of the screen.
    GUI::Label({0, h - 60, w, 60}, PuzzleText(kHelpText));
}

void BombDefusalLock::Describe(ClassBuilder<BombDefusalLock>& c) {
    using B = BombDefusalLock;
    c.field("thisTransform", &B::thisTransform)
        .field("cameraObject", &B::cameraObject)
        .field("cutterObject", &B::cutterObject)
        .field("cutterAnimation", &B::cutterAnimation)
        .field("timerObject", &B::timerObject)
        .field("beeperObject", &B::beeperObject)
        .field("wires", &B::wires)
        .field("currentWire", &B::currentWire)
        .field("winWiresCount", &B::winWiresCount)
        .field("failWiresCount", &B::failWiresCount)
        .field("timerWiresCount", &B::timerWiresCount)
        .field("cutsToWin", &B::cutsToWin)
        .field("cutsToFail", &B::cutsToFail)
        .field("timerSpeedChange", &B::timerSpeedChange)
        .field("timeLeft", &B::timeLeft)
        .field("timerSpeed", &B::timerSpeed)
        .field("wireColors", &B::wireColors)
        .field("beeperCount", &B::beeperCount)
        .field("highlightShader", &B::highlightShader)
        .field("tempShader", &B::tempShader)
        .field("rotateSpeed", &B::rotateSpeed)
        .field("rotateFailSpeed", &B::rotateFailSpeed)
        .field("rotateFailTime", &B::rotateFailTime)
        .field("wireCutTime", &B::wireCutTime)
        .field("wireCutTimeCount", &B::wireCutTimeCount)
        .field("isCuttingWire", &B::isCuttingWire)
        .field("minutes", &B::minutes)
        .field("seconds", &B::seconds)
        .field("success", &B::success)
        .field("failure", &B::failure)
        .field("lockParent", &B::lockParent)
        .field("activator", &B::activator)
        .field("soundCut", &B::soundCut)
        .field("soundBeep", &B::soundBeep)
        .field("soundFail", &B::soundFail)
        .field("soundUnlock", &B::soundUnlock)
        .field("GUISkin", &B::GUISkin)
        .field("controlsType", &B::controlsType)
        .method("StartCutting", &B::StartCutting)
        .method("Exit", &B::Exit);
}

}  // namespace game
