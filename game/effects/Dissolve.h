#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// What sets a dissolve going.
enum class DissolveStart {
    Loaded,   // the material already burns: dissolving from the first frame
    Request,  // the scene calls SS() (and may withdraw it with SSS() before the next frame)
    OnStart,  // the component starting requests it
    Trigger,  // the player walking into the object's trigger volume, once
    Click,    // a left-button release while the pointer is over the object, at every release
};

// What the lifetime does.
enum class DissolveEnd {
    None,     // no lifetime: the object stays at its last power
    Count,    // the lifetime is counted but nothing happens at its end
    Destroy,  // at the end of the lifetime the object is destroyed
};

// The family's fields, as bits of a member's row.
enum DissolveField : uint32_t {
    kDissolveShader = 1u << 0,
    kDissolvePattern = 1u << 1,
    kDissolveEmissionColor = 1u << 2,
    kDissolveSpeed = 1u << 3,
    kLifeTime = 1u << 4,
    kRespawnTime = 1u << 5,
    kSliceAmount = 1u << 6,
    kDissolveFlag = 1u << 7,
    kStarts = 1u << 8,
    kTriggerEnter = 1u << 9,
    kZvuk = 1u << 10,
    kZvuk1 = 1u << 11,
    kFlashLightClip = 1u << 12,
    kSource = 1u << 13,
    kFlashLightClipp = 1u << 14,
    kSourcee = 1u << 15,
    kMouseOver = 1u << 16,
};

// The sets most members share.
constexpr uint32_t kDissolveSetUp =
    kDissolveShader | kDissolvePattern | kDissolveEmissionColor | kDissolveSpeed;
constexpr uint32_t kDissolveLife = kLifeTime | kRespawnTime;
constexpr uint32_t kDissolveRun = kSliceAmount | kDissolveFlag;
constexpr uint32_t kDissolveTrigger = kStarts | kTriggerEnter | kFlashLightClip | kSource;

// All the members differ in: one row of the family's table.
struct DissolveSteps {
    DissolveStart start;
    bool setUp;       // the member gives the material the dissolve shader, pattern and rim
    float stopPower;  // "_DissolvePower" below this stops the burn
    DissolveEnd end;
    bool zvukOffAtEnd;       // `zvuk` is switched off before the object is destroyed
    bool zvukOnAtSetUp;      // `zvuk` is switched on when the effect is requested (DSAvto1)
    bool zvuk1ColliderOff;   // SS() also disables the collider of `zvuk1` (DS1)
    const char* startsName;  // the request flag's scene name: "starts" or "start"
    uint32_t fields;         // the fields the member describes (DissolveField bits)

    constexpr bool Has(uint32_t f) const { return (fields & f) != 0; }
};

// Every field of the family, in the order the rows list them. Each member describes only the
// fields of its own row.
class DissolveFields : public engine::Behaviour {
  public:
    engine::Ref<engine::Shader> dissolveShader;
    engine::Ref<engine::Texture> dissolvePattern;
    engine::Color dissolveEmissionColor{1, 1, 1, 1};
    float dissolveSpeed = 0.1f;
    float LifeTime = 5.1f;
    float RespawnTime = 0;
    float sliceAmount = 0;
    bool dissolve = false;
    bool starts = false;  // "start" in the members that request themselves
    bool triggerEnter = false;
    engine::Ref<engine::GameObject> zvuk;
    engine::Ref<engine::GameObject> zvuk1;
    engine::Ref<engine::AudioClip> flashLightClip;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioClip> flashLightClipp;
    engine::Ref<engine::AudioSource> sourcee;
    bool mouseOver = false;

    // The shader properties the effect drives.
    static constexpr const char* kPower = "_DissolvePower";
    static constexpr const char* kPattern = "_DissolveTex";
    static constexpr const char* kRimColor = "_DissolveEmissionColor";
    static constexpr const char* kRimThickness = "_DissolveEmissionThickness";
    // Their ids, resolved once: the burn sets the power every frame.
    static inline const int kPowerId = engine::Shader::PropertyToID(kPower);
    static inline const int kPatternId = engine::Shader::PropertyToID(kPattern);
    static inline const int kRimColorId = engine::Shader::PropertyToID(kRimColor);
    static inline const int kRimThicknessId = engine::Shader::PropertyToID(kRimThickness);
    // "_DissolvePower" = sliceAmount x kPowerScale + kPowerBase.
    static constexpr float kPowerScale = 0.7833269f;
    static constexpr float kPowerBase = 0.65f;

  protected:
    template <class T>
    static void DescribeFields(engine::ClassBuilder<T>& c, const DissolveSteps& row) {
        using F = DissolveFields;
        if (row.Has(kDissolveShader)) c.field("dissolveShader", &F::dissolveShader);
        if (row.Has(kDissolvePattern)) c.field("dissolvePattern", &F::dissolvePattern);
        if (row.Has(kDissolveEmissionColor))
            c.field("dissolveEmissionColor", &F::dissolveEmissionColor);
        if (row.Has(kDissolveSpeed)) c.field("dissolveSpeed", &F::dissolveSpeed);
        if (row.Has(kLifeTime)) c.field("LifeTime", &F::LifeTime);
        if (row.Has(kRespawnTime)) c.field("RespawnTime", &F::RespawnTime);
        if (row.Has(kSliceAmount)) c.field("sliceAmount", &F::sliceAmount);
        if (row.Has(kDissolveFlag)) c.field("dissolve", &F::dissolve);
        if (row.Has(kStarts)) c.field(row.startsName, &F::starts);
        if (row.Has(kTriggerEnter)) c.field("triggerEnter", &F::triggerEnter);
        if (row.Has(kZvuk)) c.field("zvuk", &F::zvuk);
        if (row.Has(kZvuk1)) c.field("zvuk1", &F::zvuk1);
        if (row.Has(kFlashLightClip)) c.field("flashLightClip", &F::flashLightClip);
        if (row.Has(kSource)) c.field("source", &F::source);
        if (row.Has(kFlashLightClipp)) c.field("flashLightClipp", &F::flashLightClipp);
        if (row.Has(kSourcee)) c.field("sourcee", &F::sourcee);
        if (row.Has(kMouseOver)) c.field("mouseOver", &F::mouseOver);
    }

    // The object's own material (its renderer's instance). The renderer is looked up once: the
    // burn runs every frame.
    engine::Material& OwnMaterial() {
        engine::MeshRenderer* r = renderer_.get();
        if (!r) {
            renderer_ = GetComponentRef<engine::MeshRenderer>();
            r = renderer_.operator->();  // a clear error when there is none
        }
        return *r->material();
    }

  private:
    engine::Ref<engine::MeshRenderer> renderer_;

  protected:
    // Shader, rim and pattern at its own random offset; the burn runs from now on.
    void SetUp() {
        engine::Material& m = OwnMaterial();
        m.SetShader(dissolveShader.get());
        m.SetColor(kRimColorId, dissolveEmissionColor);
        m.SetFloat(kRimThicknessId, -0.05f);
        m.SetTexture(kPatternId, dissolvePattern.get());
        float x = engine::Random::Range(1.0f, 10.0f);
        float y = engine::Random::Range(1.0f, 10.0f);
        m.SetTextureOffset(kPatternId, {x, y});
        dissolve = true;
    }
};

// Each member's row, given before its class (see the table below).
template <class Member>
inline constexpr DissolveSteps kDissolveRow{};

// The burn: a request taken up on the next frame, then the power falling every frame until it
// passes the member's stop value, and the lifetime's end action.
template <class Self>
class DissolveBase : public DissolveFields {
  public:
    static constexpr const DissolveSteps& kSteps = kDissolveRow<Self>;

    void SS() requires(kSteps.start == DissolveStart::Request) {
        if constexpr (kSteps.zvuk1ColliderOff)
            zvuk1->GetComponentRef<engine::Collider>()->SetEnabled(false);
        starts = true;
    }
    void SSS() requires(kSteps.start == DissolveStart::Request) { starts = false; }

    void Update() {
        static constexpr DissolveSteps steps = kSteps;
        if constexpr (steps.start == DissolveStart::Click) {
            if (engine::Input::GetMouseButtonUp(0) && mouseOver) SetUp();
        } else if constexpr (steps.setUp) {
            if (starts) {
                starts = false;
                if constexpr (steps.zvukOnAtSetUp) zvuk->SetActive(true);
                SetUp();
            }
        }
        if (!dissolve) return;
        float dt = engine::Time::deltaTime();
        engine::Material& m = OwnMaterial();
        sliceAmount -= dt * dissolveSpeed;
        m.SetFloat(kPowerId, sliceAmount * kPowerScale + kPowerBase);
        if (m.GetFloat(kPowerId) < steps.stopPower) dissolve = false;
        if constexpr (steps.end != DissolveEnd::None) {
            RespawnTime += dt;
            if constexpr (steps.end == DissolveEnd::Destroy) {
                if (RespawnTime > LifeTime) {
                    if constexpr (steps.zvukOffAtEnd) zvuk->SetActive(false);
                    engine::Destroy(gameObject());
                }
            }
        }
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        DescribeFields(c, kSteps);
        if constexpr (kSteps.start == DissolveStart::Request)
            c.method("SS", &DissolveBase::SS).method("SSS", &DissolveBase::SSS);
    }
};

// The members the scene requests (SS) have no start hook of their own.
template <class Self>
class Dissolve : public DissolveBase<Self> {};

// The members that burn or request as soon as they start.
template <class Self>
requires(kDissolveRow<Self>.start == DissolveStart::Loaded ||
         kDissolveRow<Self>.start == DissolveStart::OnStart) class Dissolve<Self>
    : public DissolveBase<Self> {
  public:
    void Start() {
        if constexpr (kDissolveRow<Self>.start == DissolveStart::Loaded)
            this->dissolve = true;
        else
            this->starts = true;
    }
};

// The members the player sets off by walking into their trigger volume, once.
template <class Self>
requires(kDissolveRow<Self>.start == DissolveStart::Trigger) class Dissolve<Self>
    : public DissolveBase<Self> {
  public:
    void OnTriggerEnter(engine::Collider& other) {
        if (!other.gameObject().CompareTag("Player") || this->triggerEnter) return;
        if constexpr (kDissolveRow<Self>.Has(kSourcee)) this->sourcee->Stop();
        this->source->clip = this->flashLightClip;
        this->source->Play();
        this->starts = true;
        this->triggerEnter = true;
    }
};

// The member clicked with the mouse: the pointer over its collider is remembered.
template <class Self>
requires(kDissolveRow<Self>.start == DissolveStart::Click) class Dissolve<Self>
    : public DissolveBase<Self> {
  public:
    void OnMouseEnter() { this->mouseOver = true; }
    void OnMouseExit() { this->mouseOver = false; }
};

// A member: its row and its class. The columns are {started by, set-up, stop power, lifetime,
// zvuk off at the end, zvuk on at set-up, zvuk1's collider off on SS, request flag, fields}.
#define NT_DISSOLVE(Member, start, setUp, stop, end, zvukOff, zvukOn, zvuk1Off, startsName, \
                    fields)                                                                 \
    class Member;                                                                           \
    template <>                                                                             \
    inline constexpr DissolveSteps kDissolveRow<Member>{                                    \
        DissolveStart::start, setUp, stop, DissolveEnd::end, zvukOff, zvukOn, zvuk1Off,     \
        startsName,           fields};                                                      \
    class Member : public Dissolve<Member> {};

// The family.
NT_DISSOLVE(DissolveOnSceneLoad, Loaded, false, -0.5f, None, false, false, false, "starts",
            kDissolveSpeed | kDissolveRun)
NT_DISSOLVE(DS, Request, true, 0.2f, Destroy, false, false, false, "starts",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kStarts)
NT_DISSOLVE(DS1, Request, true, 0.2f, Destroy, true, false, true, "starts",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kStarts | kZvuk | kZvuk1)
NT_DISSOLVE(DSAvto, OnStart, true, 0.2f, Destroy, false, false, false, "start",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kStarts)
NT_DISSOLVE(DSAvto1, OnStart, true, 0.2f, Count, false, true, false, "start",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kStarts | kZvuk)
// DSTrigger, which also plays a sound until the player walks in, is below.
NT_DISSOLVE(DVTest, Click, true, 0.2f, Destroy, true, false, false, "starts",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kZvuk | kMouseOver)
NT_DISSOLVE(DVTriggerNOT, Trigger, true, 0.2f, None, false, false, false, "starts",
            kDissolveSetUp | kDissolveRun | kDissolveTrigger)
NT_DISSOLVE(DVTriggerProsto, Trigger, true, 0.2f, Destroy, true, false, false, "starts",
            kDissolveSetUp | kDissolveLife | kDissolveRun | kDissolveTrigger | kZvuk)

class DSTrigger;
template <>
inline constexpr DissolveSteps kDissolveRow<DSTrigger>{DissolveStart::Trigger,
                                                       true,
                                                       0.2f,
                                                       DissolveEnd::Destroy,
                                                       true,
                                                       false,
                                                       false,
                                                       "starts",
                                                       kDissolveSetUp | kDissolveLife |
                                                           kDissolveRun | kDissolveTrigger | kZvuk |
                                                           kFlashLightClipp | kSourcee};
// The sound that runs from the start until the player walks in.
class DSTrigger : public Dissolve<DSTrigger> {
  public:
    void Start() {
        sourcee->clip = flashLightClipp;
        sourcee->Play();
    }
};

}  // namespace game
