#pragma once
// A small level for the lock puzzles: the player with its camera, the five on-screen controls,
// receivers that record what they are told, and trace helpers for the sounds.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Assets.h"
#include "game/puzzles/LockContainer.h"
#include "support/Game.h"

namespace puzzletest {

inline std::vector<std::string>* g_heard = nullptr;

// Answers the actions of a lock and writes down what it heard.
class Receiver : public engine::Behaviour {
  public:
    void Open() { g_heard->push_back(gameObject().name + ".Open"); }
    void Boom() { g_heard->push_back(gameObject().name + ".Boom"); }
    static void Describe(engine::ClassBuilder<Receiver>& c) {
        c.method("Open", &Receiver::Open).method("Boom", &Receiver::Boom);
    }
};

// The clips a source played, in order.
inline std::vector<std::string> Played(const engine::TraceSink& t, const std::string& path) {
    std::vector<std::string> out;
    for (auto& e : t.events())
        if (e.kind == "sound-played" && e.subject == path) out.push_back(e.detail);
    return out;
}

inline engine::AnimationClip& AddAnimation(engine::Application& app, const std::string& name,
                                           float length) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    engine::AnimationClip& ref = *clip;
    app.Get<engine::AssetDatabase>().Add("animations", std::move(clip));
    return ref;
}

// A close-up skin unlike the default in every value its puzzles draw with.
inline engine::GUISkinAsset& AddCloseUpSkin(engine::Application& app) {
    auto a = std::make_unique<engine::GUISkinAsset>();
    a->name = "closeup";
    engine::GUISkin& s = a->skin;
    s.fontSize = 31;
    s.button.normal = {{1, 0.9f, 0.6f, 1}, {0.2f, 0.1f, 0, 0.9f}};
    s.label.fontSize = 23;
    s.label.alignment = engine::TextAnchor::LowerCenter;
    s.label.padding = {20, 20, 4, 6};
    s.label.normal = {{0.9f, 1, 0.9f, 1}, {0, 0, 0, 0.7f}};
    engine::GUISkinAsset& ref = *a;
    app.Get<engine::AssetDatabase>().Add("skins", std::move(a));
    return ref;
}

class PuzzleWorld {
  public:
    PuzzleWorld() {
        g_heard = &heard;
        player = &w.Create("Player");
        player->tag = "Player";
        player->transform().SetPosition({1, 0, 2});
        playerCamera = &w.Create("PlayerCamera");
        playerCamera->Add<engine::Camera>();
        for (const char* name : {"Pause", "Run", "Forvard", "Touch", "CameraPanel"}) {
            auto& p = w.Create(name);
            p.Add<engine::BoxCollider>();
            panels.push_back(&p);
        }
    }
    ~PuzzleWorld() { g_heard = nullptr; }

    // A container on an object named `name`, linked to the player's camera and the controls.
    game::LockContainer& Container(const std::string& name = "Safe") {
        auto& obj = w.Create(name);
        obj.Add<engine::AudioSource>();
        auto& c = obj.Add<game::LockContainer>();
        c.PlayerCamera = playerCamera;
        c.PanelrootPause = panels[0];
        c.PanelrootRun = panels[1];
        c.PanelrootForvard = panels[2];
        c.PanelrootTouch = panels[3];
        c.CameraPanelroot = panels[4];
        return c;
    }

    // The player's camera and the controls' colliders: all on, all off, or mixed.
    enum class Controls { On, Off, Mixed };
    Controls controls() const {
        int on = playerCamera->GetComponent<engine::Camera>()->enabled();
        for (auto* p : panels) on += p->GetComponent<engine::BoxCollider>()->enabled();
        return on == 6 ? Controls::On : on == 0 ? Controls::Off : Controls::Mixed;
    }

    engine::GameObject& Receiving(const std::string& name) {
        auto& r = w.Create(name);
        r.Add<Receiver>();
        return r;
    }

    test::TestWorld w = test::CodeWorld();
    std::vector<std::string> heard;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerCamera = nullptr;
    std::vector<engine::GameObject*> panels;
};

}  // namespace puzzletest
