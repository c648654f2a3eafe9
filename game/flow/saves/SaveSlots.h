#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/photo/CaptueCamera.h"

namespace game {

class LoadScene;

// The save-slot kit's main menu: load, options, credits and the save-slot screen, driven by the
// mouse and the keyboard. It sits on the main camera, where the player's LoadSave finds it.
class Menu : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> Obvod;   // highlight frame of the hovered entry
    engine::Ref<engine::Image> Obvod2;  // second highlight frame
    engine::Ref<LoadScene> _LoadScene;  // loads the game scene with its progress bar
    engine::Ref<engine::GameObject> MenuParentObject;
    engine::Ref<engine::GameObject> FoneLoad;
    engine::Ref<engine::GameObject> LoadParentObject;
    engine::Ref<engine::GameObject> OptionsParentObject;
    engine::Ref<engine::GameObject> CreditsParentObject;
    engine::Ref<engine::GameObject> SaveLoadParentObject;
    engine::Ref<engine::Slider> SliderSound;
    engine::Ref<engine::Slider> SliderGraph;
    engine::Ref<engine::Slider> SliderResolut;  // 0 to 3
    engine::Ref<engine::Text> TextTime;         // the clock
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::Ref<engine::AudioClip> UnderLineClip;
    engine::Ref<engine::AudioClip> ClickClip;
    std::vector<engine::Ref<engine::Text>> ButtonsSaved;  // each slot's button label

    void Start();
    void Update();

    void OnLoadLevel();
    void OnOptions();
    void OnCredits();
    void OnExit();
    void OnExitCredits();
    void SaveOptions();
    void OnObvodka(engine::GameObject* _text);
    void OnObvodka2(engine::GameObject* _text);
    void OnSaveLoad();
    void ExitSaveLoad();
    void OnLoadGame(int num);

    // The listener volume, quality level and resolution of the stored options.
    static void ApplyOptions();
    // "h:m" with no leading zeros (nine past seven is 7:9).
    static std::string ClockText(const engine::LocalDateTime& t);
    // The device's short date and long time: "12/24/2026 5:07:09 PM".
    static std::string SaveTimeText(const engine::LocalDateTime& t);
    // "Saved: " and the stored time of the slot.
    static std::string SlotLabel(int slot);

    static void Describe(engine::ClassBuilder<Menu>& c);

  private:
    void Click();
    void StartLoading();
};

// The pause menu of the game scene: escape shows it (and stops the walking) or hides it.
class OnMenu : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> MenuCanvas;
    engine::Ref<Menu> _Menu;

    void Update();
    static void Describe(engine::ClassBuilder<OnMenu>& c);
};

// The mouse cursor follows the pause menu: hidden in play, shown with the menu.
class Cursors : public engine::Behaviour {
  public:
    engine::Ref<OnMenu> _OnMenu;

    void Start();
    void Update();
    static void Describe(engine::ClassBuilder<Cursors>& c);
};

// One slot's used-trigger flags, one per trigger: 1 used up, 0 not.
struct NumsSaveds {
    std::vector<int> SaveTrig;
    static void Describe(engine::ClassBuilder<NumsSaveds>& c);
};

// The one-time triggers of the game scene; those used up when a slot was saved are removed again
// when the slot is resumed.
class SavedTriggers : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> TriggerObjects;  // index = trigger number
    std::string TagTrigger;
    std::vector<NumsSaveds> _NumsSaveds;  // index = slot number

    void Start();
    // Stores the flags of slot `nm`.
    void SaveNums(int nm);
    // "NmN" + slot + trigger: slot 1 trigger 12 and slot 11 trigger 2 are the same key.
    static std::string FlagKey(int slot, int trigger);

    static void Describe(engine::ClassBuilder<SavedTriggers>& c);
};

// On the player: saves its position (and the used triggers) to a numbered slot, and puts the
// player where the resumed slot was saved, or at ZeroPosition on a fresh start.
class LoadSave : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> Player;
    // The kit's photo camera; LoadSave only holds it.
    engine::Ref<CaptueCamera> _CaptueCamera;
    engine::Vec3 ZeroPosition{};
    std::vector<engine::Ref<engine::Text>> ButtonsSaved;
    engine::Ref<SavedTriggers> _SavedTriggers;
    engine::Ref<Menu> _Menu;  // found on the main camera when the scene starts

    void Start();
    void PlayerSaved(int numSaved);

    static void Describe(engine::ClassBuilder<LoadSave>& c);
};

// Shows the menu's load entry once any slot was ever saved.
class LoadButt : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TextLoad;

    void Start();
    static void Describe(engine::ClassBuilder<LoadButt>& c);
};

}  // namespace game
