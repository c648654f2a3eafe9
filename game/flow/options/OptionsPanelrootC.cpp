/*
 * Swaps two panels so that showing one hides the other, with a softer tap sound on each switch.
 * NotesTouch and CloseBlock share one path, so closing the options leads back to the notes.
 */
#include "game/flow/options/OptionsPanelrootC.h"

#include "game/flow/shared/TouchSound.h"

namespace game {

using namespace engine;

// The panel's controls sound softer than the menu's.
constexpr float kTouchVolume = 0.7f;

// Sets both states outright instead of toggling them, so a repeated call only plays the sound
// again.
void OptionsPanelrootC::OptionsTouch() {
    PlayTouchSound(Sound, touchSound, kTouchVolume);
    NOTESMenu->SetActive(false);
    Options->SetActive(true);
}

void OptionsPanelrootC::ShowNotes() {
    PlayTouchSound(Sound, touchSound, kTouchVolume);
    NOTESMenu->SetActive(true);
    Options->SetActive(false);
}

void OptionsPanelrootC::Describe(ClassBuilder<OptionsPanelrootC>& c) {
    c.field("NOTESMenu", &OptionsPanelrootC::NOTESMenu)
        .field("Options", &OptionsPanelrootC::Options)
        .field("touchSound", &OptionsPanelrootC::touchSound)
        .field("Sound", &OptionsPanelrootC::Sound)
        .method("OptionsTouch", &OptionsPanelrootC::OptionsTouch)
        .method("NotesTouch", &OptionsPanelrootC::NotesTouch)
        .method("CloseBlock", &OptionsPanelrootC::CloseBlock);
}

}  // namespace game
