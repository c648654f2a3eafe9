#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "framework/interaction/Interactable.h"

namespace framework {
class FirstPersonController;
class InteractionManager;
class PlayerInput;
class TouchLook;
}  // namespace framework

namespace game {

// An object the player picks up and brings before the eye: it flies in front of the first-person
// camera, turns with the look control while examined and goes back exactly where it lay when the
// level started. While it is away the player cannot walk or look around, a wielded weapon is put
// away (and taken again on release), and the item with its direct children is drawn on the
// `lookLayer` layer. The interaction manager starts and ends it; "Attack" also lets it go.
//
// `pivot`, when set, is what moves (the "moved transform"); layers always change on the item's
// own object and its direct children.
class LookableItem : public framework::Interactable {
  public:
    engine::Event<> onStartGrab;
    engine::Event<> onGrabbed;
    engine::Event<> onStartPutAway;
    engine::Event<> onPutAway;
    engine::Ref<engine::Transform> pivot;
    float fetchSpeed = 0.2f;  // interpolation rate, per second of smoothed frame time
    float lookSpeed = 5;      // degrees per unit of the look vector, per frame
    std::string lookLayer = "Weapon";
    int defaultMask = 0;  // the own object's layer at start
    // The direct children's layers (child -> layer), recorded when they go to `lookLayer`.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> childs;
    std::string OnGrabText;
    engine::Ref<engine::Texture> GrabStateCrosshair;
    engine::Vec3 lookPosition;  // in the camera's space
    engine::Vec3 lookRotation;  // Euler degrees, relative to the camera
    bool m_IsFetching = false;
    engine::Ref<framework::InteractionManager> m_InteractManager;
    engine::Ref<engine::AudioSource> m_Audio;
    int m_LastWeaponEquipped = 0;
    bool m_IsGrabbed = false;
    float m_OriginalPitchDownLimit = 0;
    bool m_DefaultGravity = true;
    float m_DefaultDrag = 0;
    float m_DefaultAngularDrag = 0.05f;
    engine::Vec3 initialPosition;
    engine::Quat initialRotation;
    engine::Ref<framework::TouchLook> look;
    engine::Vec2 SoundsPitch{1, 1.5f};
    std::vector<engine::Ref<engine::AudioClip>> GrabSounds;
    std::vector<engine::Ref<engine::AudioClip>> DropSounds;
    engine::Ref<framework::FirstPersonController> m_FPPlayer;

    void Start();
    bool TryInteract(framework::PlayerEventHandler* player) override;
    void FinishInteraction() override;
    virtual void Update();
    virtual void UpdateInput();
    virtual void StartGrab();
    virtual void OnStop_SetWeapon();
    virtual void StopGrab();
    virtual engine::Sequence Fetch();

    void Freeze(bool state);
    void SetLayers(bool isDefault);

    // The angle between two rotations as the item measures its arrival, in degrees.
    static float AngleBetween(engine::Quat a, engine::Quat b);

    bool grabbed() const { return m_IsGrabbed; }
    bool fetching() const { return m_IsFetching; }
    // The moved transform is exactly at its scene-start position and rotation.
    bool home() const;
    static void Describe(engine::ClassBuilder<LookableItem>& c);

  private:
    engine::Transform& moved();
    framework::PlayerInput* playerInput() const;
    void AllowInteraction(bool on);
    // One step toward the pose; true once it is there (snapped exactly).
    bool StepToward(engine::Vec3 position, engine::Quat rotation);
    engine::Sequence UpdateRotation();
    engine::Sequence PutAway();
    engine::Collider* playerCollider() const;
    // While the item is away from its place its body is kinematic, so that neither gravity nor
    // the release impulse fights the moves; it gets its own kind back once home.
    void HoldBody();
    void FreeBody();
    bool bodyHeld_ = false;
    bool bodyWasKinematic_ = false;
};

}  // namespace game
