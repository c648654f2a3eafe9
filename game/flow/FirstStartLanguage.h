#pragma once
#include "engine/Engine.h"

namespace game {

// The language buttons of the very first start: the choice also resets quality and look
// sensitivity to their defaults, then the main menu loads.
engine::Sequence ChooseFirstLanguage(int language);

template <int Language>
class FirstStartLanguage : public engine::Behaviour {
  public:
    engine::Sequence OnMouseDown() { return ChooseFirstLanguage(Language); }
};

// "NewLeng": 1 Russian, 2 English, 3 Portuguese, 4 Turkish.
class RUSLEN : public FirstStartLanguage<1> {};
class ENGLEN : public FirstStartLanguage<2> {};
class PORLEN : public FirstStartLanguage<3> {};
class TURLEN : public FirstStartLanguage<4> {};

}  // namespace game
