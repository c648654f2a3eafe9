#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// The device's back key arrives as escape; the menu key counts for every frame it is held,
// so its reaction repeats until the scene changes.
inline bool BackKeyPressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
           engine::Input::GetKey(engine::KeyCode::Menu);
}

// The members test the key each frame and answer with their own Back().
template <class Self>
class BackKeyHandler : public engine::Behaviour {
  public:
    void Update() {
        if (BackKeyPressed()) static_cast<Self*>(this)->Back();
    }
};

// In the menu: on to the exit prompt.
class ExitAndroidGame : public BackKeyHandler<ExitAndroidGame> {
  public:
    void Back() { engine::SceneManager::LoadScene("ExitA"); }
    static void Describe(engine::ClassBuilder<ExitAndroidGame>& c) {
        c.method("Back", &ExitAndroidGame::Back);
    }
};

// Back to the main menu.
class ReturnMenu : public BackKeyHandler<ReturnMenu> {
  public:
    void Back() { engine::SceneManager::LoadScene("MainMenu"); }
    static void Describe(engine::ClassBuilder<ReturnMenu>& c) {
        c.method("Back", &ReturnMenu::Back);
    }
};

// Passes the key on as two broadcasts by name, neither requiring a receiver.
class BackHardAndroid : public BackKeyHandler<BackHardAndroid> {
  public:
    engine::Ref<engine::GameObject> Target;
    std::string TargetMessage;
    engine::Ref<engine::GameObject> Target1;
    std::string TargetMessage1;

    void Back() {
        Target->SendMessage(TargetMessage, engine::SendMessageOptions::DontRequireReceiver);
        Target1->SendMessage(TargetMessage1, engine::SendMessageOptions::DontRequireReceiver);
    }

    static void Describe(engine::ClassBuilder<BackHardAndroid>& c) {
        c.field("Target", &BackHardAndroid::Target)
            .field("TargetMessage", &BackHardAndroid::TargetMessage)
            .field("Target1", &BackHardAndroid::Target1)
            .field("TargetMessage1", &BackHardAndroid::TargetMessage1)
            .method("Back", &BackHardAndroid::Back);
    }
};

}  // namespace game
