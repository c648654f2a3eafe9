#pragma once
#include "engine/Engine.h"

namespace game {

// Switches the in-level panel between the notes and the options.
class OptionsPanelrootC : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> NOTESMenu;  // the notes panel
    engine::Ref<engine::GameObject> Options;    // the options panel
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void OptionsTouch();
    void NotesTouch() { ShowNotes(); }
    void CloseBlock() { ShowNotes(); }

    static void Describe(engine::ClassBuilder<OptionsPanelrootC>& c);

  private:
    void ShowNotes();
};

}  // namespace game
