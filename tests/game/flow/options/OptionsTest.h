#pragma once
// Helpers for the options tests: a world with the game's, the options' and the platform
// effects' classes registered, radio groups of look objects, clips and taps.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Assets.h"
#include "game/register.h"
#include "support/TestWorld.h"

namespace optionstest {

// Before any Application, so class-shared state is reset for it.
inline void RegisterClasses() {
    game::RegisterGameClasses();
}

inline test::TestWorld World() {
    RegisterClasses();
    return test::TestWorld();
}

// A component of a registered class, by its name. The host should be inactive, so the test
// can fill the fields before the component wakes.
template <class Base>
Base& AddByName(engine::GameObject& host, const std::string& typeName) {
    const engine::ClassInfo* info = engine::ClassRegistry::Get().Find(typeName);
    if (!info) throw std::runtime_error(typeName + " is not registered");
    auto* c = dynamic_cast<Base*>(&host.AddComponent(*info));
    if (!c) throw std::runtime_error(typeName + " is not of the expected kind");
    return *c;
}

inline engine::AudioClip& AddClip(engine::Application& app, const std::string& name,
                                  float length = 0.3f) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    engine::AudioClip& ref = *clip;
    app.Get<engine::AssetDatabase>().Add("audio", std::move(clip));
    return ref;
}

// An option group: a selected and an unselected look per option, all shown at first.
struct Radio {
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> options;

    Radio(test::TestWorld& w, const std::vector<std::string>& names) {
        for (auto& n : names) options.emplace_back(&w.Create(n + "ON"), &w.Create(n + "OFF"));
    }
    engine::GameObject& on(size_t i) const { return *options[i].first; }
    engine::GameObject& off(size_t i) const { return *options[i].second; }

    // The option shown as selected when the group is in a proper radio state, otherwise -1.
    int Selected() const {
        int selected = -1;
        for (size_t i = 0; i < options.size(); ++i) {
            bool on = options[i].first->activeSelf(), offShown = options[i].second->activeSelf();
            if (on == offShown) return -1;
            if (on) {
                if (selected >= 0) return -1;
                selected = static_cast<int>(i);
            }
        }
        return selected;
    }
    bool AllShown() const {
        for (auto& [on, off] : options)
            if (!on->activeSelf() || !off->activeSelf()) return false;
        return true;
    }
};

// A camera to tap through, tagged as the main camera, at the origin looking along +z.
inline engine::Camera& MainCamera(test::TestWorld& w) {
    auto& cam = w.Create("Main Camera");
    cam.tag = "MainCamera";
    return cam.Add<engine::Camera>();
}

// A finger touching and leaving the point in the next frame; runs that frame.
inline void Tap(test::TestWorld& w, engine::Vec3 at) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(at);
    engine::InputEvent e{engine::InputEvent::Kind::Touch};
    e.position = {s.x, s.y};
    e.phase = engine::TouchPhase::Began;
    w.app().Get<engine::InputState>().Queue(e);
    e.phase = engine::TouchPhase::Ended;
    w.app().Get<engine::InputState>().Queue(e);
    w.Tick();
}

// Any object of the running scenes by name, active or not.
inline engine::GameObject* ObjectNamed(engine::Application& app, const std::string& name) {
    for (auto* o : app.world().Objects())
        if (o && !o->destroying() && o->name == name) return o;
    return nullptr;
}

inline int CountOf(const engine::TraceSink& t, std::string_view kind, std::string_view subject) {
    int n = 0;
    for (auto& e : t.events()) n += e.kind == kind && e.subject == subject;
    return n;
}

}  // namespace optionstest
