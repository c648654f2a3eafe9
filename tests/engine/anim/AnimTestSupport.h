#pragma once
// Clips and controllers for the animation tests, made from the same JSON entries as
// assets.json holds, and a world ticking in tenths of a second.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Assets.h"
#include "support/World.h"

namespace animtest {

using namespace engine;

inline Application::Options Tenths() {
    Application::Options o;
    o.frameTime = 0.1;
    return o;
}

class AnimWorld : public test::TestWorld {
  public:
    AnimWorld() : TestWorld(Tenths()) {}
    AssetDatabase& db() { return app().Get<AssetDatabase>(); }

    AnimationClip& Clip(const std::string& entry) {
        auto j = nlohmann::json::parse(entry);
        auto c = AnimationClip::FromJson(j);
        c->name = j.at("name").get<std::string>();
        AnimationClip& ref = *c;
        db().Add("animations", std::move(c));
        return ref;
    }
    AnimatorController& Controller(const std::string& entry) {
        auto j = nlohmann::json::parse(entry);
        auto c = AnimatorController::FromJson(j, db());
        c->name = j.at("name").get<std::string>();
        AnimatorController& ref = *c;
        db().Add("controllers", std::move(c));
        return ref;
    }
    int Count(const std::string& kind, const std::string& detail) {
        int n = 0;
        for (auto& e : trace().OfKind(kind)) n += e.detail == detail;
        return n;
    }
};

}  // namespace animtest
