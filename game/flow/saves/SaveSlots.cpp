/*
 * Carries the menus and the numbered save slots, with Prefs as the state that outlives a scene
 * change. Menu stores "Load" (0 for a fresh start, 1 for a resume) and, for a resume, the slot in
 * "NmSav"; LoadSave::Start and SavedTriggers::Start then read them to place the player and remove
 * used triggers, so the keys must be written before loading begins. LoadSave::PlayerSaved goes the
 * other way and writes position, time and trigger flags under keys built from the slot number.
 * OnMenu and Cursors answer the same escape press, and both depend on whether the pause canvas is
 * active.
 */
#include "game/flow/saves/SaveSlots.h"

#include <cmath>
#include <cstdio>

#include "framework/player/FirstPersonController.h"
#include "game/flow/LoadScene.h"

namespace game {

using namespace engine;

namespace {

// Joins prefix and number with no separator: Key("LoadX", 2) is "LoadX2". Saving and resuming must
// use the same prefix, or the stored value is not found again.
std::string Key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

void Show(const Ref<GameObject>& o, bool on) {
    o->SetActive(on);
}

void MoveTo(const Ref<Image>& frame, Vec2 at) {
    frame->rectTransform().anchoredPosition = at;
}

// The walking controller of the player (the object tagged "Player").
void PlayerWalks(bool on) {
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) {
        Log::Error("the pause menu found no object tagged \"Player\" to stop or restart");
        return;
    }
    // Only the controller component is switched; the player object keeps its own active state, and
    // nothing here stops game time.
    player->GetComponentRef<framework::FirstPersonController>()->SetEnabled(on);
}

}  // namespace

// ---- Menu ----

std::string Menu::ClockText(const LocalDateTime& t) {
    return std::to_string(t.hour) + ":" + std::to_string(t.minute);
}

std::string Menu::SaveTimeText(const LocalDateTime& t) {
    // Midnight and noon both leave a remainder of 0 and are shown as 12: hour 0 gives 12 AM, 12
    // gives 12 PM and 17 gives 5 PM.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12,
                  t.minute, t.second, t.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string Menu::SlotLabel(int slot) {
    return "Saved: " + Prefs::GetString(Key("TimeSave", slot));
}

// Reads the stored options, not the sliders, so a caller with new values must store them first.
// The quality level is one above the slider value: a stored 2 becomes level 3.
void Menu::ApplyOptions() {
    AudioListener::SetVolume(Prefs::GetFloat("SliderSound"));
    // Halves round to even, as the slider's own whole numbers do.
    QualitySettings::SetQualityLevel(
        static_cast<int>(std::nearbyint(Prefs::GetFloat("SliderGraph") + 1)));
    const float resolution = Prefs::GetFloat("SliderResolut");
    // Four sizes, each step up the next common screen size; 2 sits between 720p and 1080p.
    struct Size {
        float value;
        int width, height;
    };
    static constexpr Size kSizes[] = {
        {0, 800, 600}, {1, 1280, 720}, {2, 1600, 900}, {3, 1920, 1080}};
    // The comparison is exact: 2 selects 1600 by 900, while a value such as 1.5 matches no row and
    // leaves the resolution unchanged.
    for (const Size& s : kSizes)
        if (resolution == s.value) Screen::SetResolution(s.width, s.height, true);
}

void Menu::Start() {
    for (size_t i = 0; i < ButtonsSaved.size(); ++i) {
        const int slot = static_cast<int>(i);
        // A slot whose "Saved" flag is 0 keeps the label the scene gave its button.
        if (Prefs::GetInt(Key("Saved", slot)) != 0) ButtonsSaved[i]->SetText(SlotLabel(slot));
    }
    // The sliders take the stored values before ApplyOptions puts the same values into effect, so
    // the options page agrees with the running settings.
    SliderSound->SetValue(Prefs::GetFloat("SliderSound"));
    SliderGraph->SetValue(Prefs::GetFloat("SliderGraph"));
    SliderResolut->SetValue(Prefs::GetFloat("SliderResolut"));
    ApplyOptions();
}

void Menu::Update() {
    TextTime->SetText(ClockText(WallClock::Now()));
}

void Menu::Click() {
    _AudioSource->PlayOneShot(ClickClip);
}

void Menu::OnOptions() {
    Click();
    Show(MenuParentObject, false);
    Show(OptionsParentObject, true);
}

void Menu::OnCredits() {
    Click();
    Show(MenuParentObject, false);
    Show(CreditsParentObject, true);
}

void Menu::OnExitCredits() {
    // Returns the highlight to the origin, so it does not stay where an entry of the closing page
    // was.
    MoveTo(Obvod, {0, 0});
    Click();
    Show(CreditsParentObject, false);
    Show(MenuParentObject, true);
}

void Menu::OnSaveLoad() {
    Click();
    Show(MenuParentObject, false);
    Show(SaveLoadParentObject, true);
}

void Menu::ExitSaveLoad() {
    Click();
    Show(SaveLoadParentObject, false);
    Show(MenuParentObject, true);
}

void Menu::OnExit() {
    Click();
    Application::Quit();
}

void Menu::OnObvodka(GameObject* _text) {
    // The entry's anchored position is copied unchanged, so frame and entry line up only if their
    // anchors and parents correspond.
    MoveTo(Obvod, _text->GetComponentRef<RectTransform>()->anchoredPosition);
    _AudioSource->PlayOneShot(UnderLineClip);
}

void Menu::OnObvodka2(GameObject* _text) {
    MoveTo(Obvod2, _text->GetComponentRef<RectTransform>()->anchoredPosition);
    _AudioSource->PlayOneShot(UnderLineClip);
}

void Menu::SaveOptions() {
    MoveTo(Obvod, {0, 0});
    // The values go to Prefs before ApplyOptions because it reads them back from there; in the
    // other order it would apply the previous settings.
    Prefs::SetFloat("SliderSound", SliderSound->value());
    Prefs::SetFloat("SliderGraph", SliderGraph->value());
    Prefs::SetFloat("SliderResolut", SliderResolut->value());
    ApplyOptions();
    Click();
    Show(OptionsParentObject, false);
    Show(MenuParentObject, true);
}

// Shared by the fresh start and the resume. It only shows the loading objects and raises
// isLoading; the callers then start the sequence returned by the LoadScene method of the same
// name.
void Menu::StartLoading() {
    Show(LoadParentObject, true);
    Show(FoneLoad, true);
    _LoadScene->isLoading = true;
}

void Menu::OnLoadLevel() {
    Click();
    Show(MenuParentObject, false);
    Show(SaveLoadParentObject, false);
    Show(CreditsParentObject, false);
    Show(OptionsParentObject, false);
    StartLoading();
    // With "Load" at 0 the Start methods of the game scene take their fresh branch. "NmSav" can
    // keep an old slot number, since they act on it only when "Load" is 1.
    Prefs::SetInt("Load", 0);
    _LoadScene->StartSequence("_Start", _LoadScene->StartLoading());
}

void Menu::OnLoadGame(int num) {
    if (Prefs::GetInt(Key("Saved", num)) == 0) return;  // an empty slot: not even the click
    Show(MenuParentObject, false);
    Show(SaveLoadParentObject, false);
    Show(CreditsParentObject, false);
    Show(OptionsParentObject, false);
    // Both keys must be in place before the sequence starts. For slot 2, LoadSave::Start will then
    // read "LoadX2", "LoadY2" and "LoadZ2".
    Prefs::SetInt("Load", 1);
    Prefs::SetInt("NmSav", num);
    Click();
    StartLoading();
    _LoadScene->StartSequence("_Start", _LoadScene->StartLoading());
}

// The strings are the names by which scene data reaches these members, separate from the C++
// identifiers; changing one here cuts the link to scenes that use it.
void Menu::Describe(ClassBuilder<Menu>& c) {
    c.field("Obvod", &Menu::Obvod)
        .field("Obvod2", &Menu::Obvod2)
        .field("_LoadScene", &Menu::_LoadScene)
        .field("MenuParentObject", &Menu::MenuParentObject)
        .field("FoneLoad", &Menu::FoneLoad)
        .field("LoadParentObject", &Menu::LoadParentObject)
        .field("OptionsParentObject", &Menu::OptionsParentObject)
        .field("CreditsParentObject", &Menu::CreditsParentObject)
        .field("SaveLoadParentObject", &Menu::SaveLoadParentObject)
        .field("SliderSound", &Menu::SliderSound)
        .field("SliderGraph", &Menu::SliderGraph)
        .field("SliderResolut", &Menu::SliderResolut)
        .field("TextTime", &Menu::TextTime)
        .field("_AudioSource", &Menu::_AudioSource)
        .field("UnderLineClip", &Menu::UnderLineClip)
        .field("ClickClip", &Menu::ClickClip)
        .field("ButtonsSaved", &Menu::ButtonsSaved)
        .method("OnLoadLevel", &Menu::OnLoadLevel)
        .method("OnOptions", &Menu::OnOptions)
        .method("OnCredits", &Menu::OnCredits)
        .method("OnExit", &Menu::OnExit)
        .method("OnExitCredits", &Menu::OnExitCredits)
        .method("SaveOptions", &Menu::SaveOptions)
        .method("OnObvodka", &Menu::OnObvodka)
        .method("OnObvodka2", &Menu::OnObvodka2)
        .method("OnSaveLoad", &Menu::OnSaveLoad)
        .method("ExitSaveLoad", &Menu::ExitSaveLoad)
        .method("OnLoadGame", &Menu::OnLoadGame);
}

// ---- the pause menu and the cursor ----

void OnMenu::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The canvas's own active state decides the direction, so there is no separate paused flag to
    // keep in step with it.
    if (MenuCanvas->activeSelf()) {
        PlayerWalks(true);
        Show(MenuCanvas, false);
        return;
    }
    PlayerWalks(false);
    // Opening resets the menu to its main page: a sub-page left open at the last close is hidden,
    // and the highlight goes back to the origin.
    MoveTo(_Menu->Obvod, {0, 0});
    Show(MenuCanvas, true);
    Show(_Menu->OptionsParentObject, false);
    Show(_Menu->CreditsParentObject, false);
    Show(_Menu->SaveLoadParentObject, false);
    Show(_Menu->MenuParentObject, true);
}

void OnMenu::Describe(ClassBuilder<OnMenu>& c) {
    c.field("MenuCanvas", &OnMenu::MenuCanvas).field("_Menu", &OnMenu::_Menu);
}

void Cursors::Start() {
    Cursor::SetVisible(false);
}

// The cursor takes the opposite of the canvas state because the canvas is about to flip: still
// closed means it is opening, so the cursor appears. If OnMenu::Update ran first, the result would
// be inverted.
void Cursors::Update() {
    // Read before the pause menu toggles its canvas in this frame (the scene lists this first).
    if (Input::GetKeyDown(KeyCode::Escape)) Cursor::SetVisible(!_OnMenu->MenuCanvas->activeSelf());
}

void Cursors::Describe(ClassBuilder<Cursors>& c) {
    c.field("_OnMenu", &Cursors::_OnMenu);
}

// ---- used triggers ----

void NumsSaveds::Describe(ClassBuilder<NumsSaveds>& c) {
    c.field("SaveTrig", &NumsSaveds::SaveTrig);
}

std::string SavedTriggers::FlagKey(int slot, int trigger) {
    return "NmN" + std::to_string(slot) + std::to_string(trigger);
}

// Fills in the flags of every slot, not just the resumed one, but only for entries the scene
// already gave each list; the lists are never resized here.
void SavedTriggers::Start() {
    for (size_t n = 0; n < _NumsSaveds.size(); ++n)
        for (size_t i = 0; i < _NumsSaveds[n].SaveTrig.size(); ++i)
            _NumsSaveds[n].SaveTrig[i] =
                Prefs::GetInt(FlagKey(static_cast<int>(n), static_cast<int>(i)));
    if (Prefs::GetInt("Load") == 1) {
        const int slot = Prefs::GetInt("NmSav");
        // "NmSav" comes from storage and may not fit this scene: with 3 slots only 0 to 2 pass,
        // and any other number leaves the triggers in place.
        if (slot < 0 || static_cast<size_t>(slot) >= _NumsSaveds.size()) {
            Log::Error("SavedTriggers on '" + gameObject().Path() + "': slot " +
                       std::to_string(slot) + " is beyond its " +
                       std::to_string(_NumsSaveds.size()) + " slots; no trigger removed");
            return;
        }
        const std::vector<int>& flags = _NumsSaveds[static_cast<size_t>(slot)].SaveTrig;
        // Bounded by both lists, since their lengths are set separately: with 5 flags and 3
        // triggers only indices 0 to 2 are visited.
        for (size_t i = 0; i < flags.size() && i < TriggerObjects.size(); ++i)
            if (flags[i] == 1 && TriggerObjects[i]) Destroy(*TriggerObjects[i]);
        return;
    }
    // A fresh start clears the flags in memory only. What is stored for each slot stays until
    // SaveNums writes that slot, so older saves can still be resumed.
    for (NumsSaveds& slot : _NumsSaveds)
        for (int& flag : slot.SaveTrig) flag = 0;
}

void SavedTriggers::SaveNums(int nm) {
    // at() throws for a slot outside the list, including a negative one, which the cast turns into
    // a huge index. PlayerSaved checks the number before it calls.
    const std::vector<int>& flags = _NumsSaveds.at(static_cast<size_t>(nm)).SaveTrig;
    for (size_t i = 0; i < flags.size(); ++i)
        Prefs::SetInt(FlagKey(nm, static_cast<int>(i)), flags[i]);
}

void SavedTriggers::Describe(ClassBuilder<SavedTriggers>& c) {
    c.field("TriggerObjects", &SavedTriggers::TriggerObjects)
        .field("TagTrigger", &SavedTriggers::TagTrigger)
        .field("_NumsSaveds", &SavedTriggers::_NumsSaveds)
        .method("SaveNums", &SavedTriggers::SaveNums);
}

// ---- the player's slots ----

void LoadSave::Start() {
    // Replaces the reference set by the scene with the Menu on the main camera; without a main
    // camera the scene's reference stays.
    if (Camera* main = Camera::main()) _Menu = main->GetComponentRef<Menu>();
    const int slot = Prefs::GetInt("NmSav");
    if (Prefs::GetInt("Load") == 1) {
        transform().SetPosition({Prefs::GetFloat(Key("LoadX", slot)),
                                 Prefs::GetFloat(Key("LoadY", slot)),
                                 Prefs::GetFloat(Key("LoadZ", slot))});
    } else {
        transform().SetPosition(ZeroPosition);
    }
}

void LoadSave::PlayerSaved(int numSaved) {
    // A slot the scene has no button or flags for is refused before anything is written.
    const size_t n = static_cast<size_t>(numSaved);
    // The last test makes sure there is a flag for each trigger, which the loop below relies on
    // when it indexes flags by trigger number.
    if (numSaved < 0 || n >= ButtonsSaved.size() || n >= _SavedTriggers->_NumsSaveds.size() ||
        _SavedTriggers->_NumsSaveds[n].SaveTrig.size() < _SavedTriggers->TriggerObjects.size()) {
        Log::Error("LoadSave on '" + gameObject().Path() + "': no slot " +
                   std::to_string(numSaved) + " (the scene has " +
                   std::to_string(ButtonsSaved.size()) + " slot buttons and " +
                   std::to_string(_SavedTriggers->_NumsSaveds.size()) +
                   " slots of trigger flags, one flag per trigger); nothing saved");
        return;
    }
    _Menu->_AudioSource->PlayOneShot(_Menu->ClickClip);
    const Vec3 at = Player->position();
    Prefs::SetFloat(Key("LoadX", numSaved), at.x);
    Prefs::SetFloat(Key("LoadY", numSaved), at.y);
    Prefs::SetFloat(Key("LoadZ", numSaved), at.z);
    // The time is formatted once, so the stored text and the button label cannot differ by a
    // second.
    const std::string when = Menu::SaveTimeText(WallClock::Now());
    Prefs::SetString(Key("TimeSave", numSaved), when);
    Prefs::SetInt(Key("Saved", numSaved), 1);
    // LoadButt looks for this key to learn that a save exists in some slot.
    Prefs::SetInt("Sav", 1);
    // This must be a reference: SaveNums reads the flags from the component, so marks made on a
    // copy would never be stored.
    std::vector<int>& flags = _SavedTriggers->_NumsSaveds[n].SaveTrig;
    // An empty reference counts as a used trigger. Flags are only raised here, so those already at
    // 1 after a resume stay set.
    for (size_t i = 0; i < _SavedTriggers->TriggerObjects.size(); ++i)
        if (!_SavedTriggers->TriggerObjects[i]) flags[i] = 1;
    _SavedTriggers->SaveNums(numSaved);
    // The whole slot reaches the disk in one transaction: a save cut short by a crash leaves
    // the slot as it was before, never half of the new one.
    Prefs::Save();
    ButtonsSaved[n]->SetText("Saved: " + when);
}

void LoadSave::Describe(ClassBuilder<LoadSave>& c) {
    c.field("Player", &LoadSave::Player)
        .field("_CaptueCamera", &LoadSave::_CaptueCamera)
        .field("ZeroPosition", &LoadSave::ZeroPosition)
        .field("ButtonsSaved", &LoadSave::ButtonsSaved)
        .field("_SavedTriggers", &LoadSave::_SavedTriggers)
        .field("_Menu", &LoadSave::_Menu)
        .method("PlayerSaved", &LoadSave::PlayerSaved);
}

void LoadButt::Start() {
    // Only the key's presence counts, not its value. Nothing here hides TextLoad, so it has to
    // start hidden for a missing save to make a difference.
    if (Prefs::HasKey("Sav")) Show(TextLoad, true);
}

void LoadButt::Describe(ClassBuilder<LoadButt>& c) {
    c.field("TextLoad", &LoadButt::TextLoad);
}

}  // namespace game
