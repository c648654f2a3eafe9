#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// A figure that appears: its animation controller switched on as the component starts, then
// `DellElis`, which ends by destroying the figure and then the component's own object. The
// members differ only in their row.
enum FigureField : uint32_t {
    kFigureEffect = 1u << 0,
    kFigureElisSound = 1u << 1,
    kFigureElisSaund1 = 1u << 2,
    kFigureSaund = 1u << 3,
};

struct FigureSteps {
    bool showSaund;    // `Saund` is shown as the figure appears
    bool playSound;    // `DellElis` first plays `ElisSound` on `ElisSaund1`
    float firstWait;   // seconds before `Effect` shows (or before the end, without one)
    bool showEffect;   // `Effect` shows after the first wait
    float secondWait;  // seconds after `Effect` before the end
    uint32_t fields;   // the fields beside `Elis` (FigureField bits)

    constexpr bool Has(uint32_t f) const { return (fields & f) != 0; }
    constexpr float lifetime() const { return firstWait + secondWait; }
};

template <class Member>
inline constexpr FigureSteps kFigureRow{};

// Every field of the family, in the order the rows list them.
class FigureFields : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Elis;
    engine::Ref<engine::GameObject> Effect;
    engine::Ref<engine::AudioClip> ElisSound;
    engine::Ref<engine::AudioSource> ElisSaund1;
    engine::Ref<engine::GameObject> Saund;
};

template <class Self>
class Figure : public FigureFields {
  public:
    void Start() {
        static constexpr FigureSteps row = kFigureRow<Self>;
        Elis->GetComponentRef<engine::Animator>()->SetEnabled(true);
        if constexpr (row.showSaund) Saund->SetActive(true);
        StartSequence("DellElis", DellElis());
    }

    engine::Sequence DellElis() {
        static constexpr FigureSteps row = kFigureRow<Self>;
        if constexpr (row.playSound) {
            ElisSaund1->clip = ElisSound;
            ElisSaund1->PlayOneShot(ElisSound);
        }
        co_await engine::Wait(row.firstWait);
        if constexpr (row.showEffect) {
            Effect->SetActive(true);
            co_await engine::Wait(row.secondWait);
        }
        engine::Destroy(*Elis);
        engine::Destroy(gameObject());
    }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        static constexpr FigureSteps row = kFigureRow<Self>;
        using F = FigureFields;
        c.field("Elis", &F::Elis);
        if constexpr (row.Has(kFigureEffect)) c.field("Effect", &F::Effect);
        if constexpr (row.Has(kFigureElisSound)) c.field("ElisSound", &F::ElisSound);
        if constexpr (row.Has(kFigureElisSaund1)) c.field("ElisSaund1", &F::ElisSaund1);
        if constexpr (row.Has(kFigureSaund)) c.field("Saund", &F::Saund);
    }
};

// A member: its row, then its class. Columns: {Saund shown at the start, sound played, first
// wait, Effect shown, second wait, fields}.
#define NT_FIGURE(Member, showSaund, playSound, firstWait, showEffect, secondWait, fields) \
    class Member;                                                                          \
    template <>                                                                            \
    inline constexpr FigureSteps kFigureRow<Member>{showSaund,  playSound,  firstWait,     \
                                                    showEffect, secondWait, fields};       \
    class Member : public Figure<Member> {};

NT_FIGURE(AlmaBeg, false, false, 4, true, 1, kFigureEffect)
NT_FIGURE(AlmaBegv2, false, true, 5, false, 0, kFigureElisSound | kFigureElisSaund1)
NT_FIGURE(AlmaL4, true, false, 2, false, 0, kFigureSaund)
NT_FIGURE(AlmaWelkL5, false, false, 3, false, 0, 0)

#undef NT_FIGURE

}  // namespace game
