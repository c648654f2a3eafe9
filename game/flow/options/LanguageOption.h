#pragma once
#include "engine/Engine.h"

namespace game {

// A language option of the menu. A tap darkens the screen, and a second later the menu's texts
// switch to the language, the choice is stored ("NewLeng") and the screen lightens again.
class LanguageOptionBase : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RUS;
    engine::Ref<engine::GameObject> ENG;
    engine::Ref<engine::GameObject> POR;
    engine::Ref<engine::GameObject> TUR;
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        c.field("RUS", &LanguageOptionBase::RUS)
            .field("ENG", &LanguageOptionBase::ENG)
            .field("POR", &LanguageOptionBase::POR)
            .field("TUR", &LanguageOptionBase::TUR)
            .field("touchSound", &LanguageOptionBase::touchSound)
            .field("Sound", &LanguageOptionBase::Sound);
    }

  protected:
    engine::Sequence SwitchTo(int language);
};

// "NewLeng": 1 Russian, 2 English, 3 Portuguese, 4 Turkish.
template <int Language>
class LanguageOption : public LanguageOptionBase {
  public:
    engine::Sequence OnMouseDown() { return SwitchTo(Language); }
};

// The family.
class RUSO : public LanguageOption<1> {};
class ENGO : public LanguageOption<2> {};
class PORO : public LanguageOption<3> {};
class TURO : public LanguageOption<4> {};

}  // namespace game
