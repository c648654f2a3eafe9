/*
 * Handles a tap for all the language options as one coroutine, with the texts swapped and the
 * choice stored between darkening and lightening.
 */
#include "game/flow/options/LanguageOption.h"

#include <array>

#include "game/flow/shared/FadeInOut.h"
#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

Sequence LanguageOptionBase::SwitchTo(int language) {
    PlayTouchSound(Sound, touchSound);
    FadeInOut::Darken(0.5f);
    co_await Wait(1);
    // In "NewLeng" order.
    const std::array<const Ref<GameObject>*, 4> texts{&RUS, &ENG, &POR, &TUR};
    // Languages count from 1 and the array from 0, so Turkish, 4, picks index 3; callers must pass
    // 1 to 4.
    const size_t chosen = static_cast<size_t>(language - 1);
    (*texts[chosen])->SetActive(true);
    for (size_t i = 0; i < texts.size(); ++i)
        if (i != chosen) (*texts[i])->SetActive(false);
    Prefs::SetInt("NewLeng", language);
    FadeInOut::Lighten(0.5f);
}

}  // namespace game
