#include "engine/anim/register.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Setup.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Assets.h"

namespace engine {

void RegisterAnim(Setup& s) {
    s.classes.Register<Animation>();
    s.classes.Register<Animator>();
    if (!s.running()) return;
    Runtime& run = s.runtime();
    s.services().Emplace<AnimationSystem>();
    AssetDatabase& db = s.services().Get<AssetDatabase>();
    db.RegisterKind("animations", {}, [](const nlohmann::json& j, AssetDatabase&) {
        return std::unique_ptr<Asset>(AnimationClip::FromJson(j));
    });
    db.RegisterKind("controllers", {"animations"}, [](const nlohmann::json& j, AssetDatabase& d) {
        return std::unique_ptr<Asset>(AnimatorController::FromJson(j, d));
    });
    // After the components' Update (order 0) and the agents (10): what Update started is posed
    // in the same frame, and LateUpdate sees the new pose.
    s.frame().Add(FramePhase::Update, 20, "anim.advance",
                  [&run] { run.Get<AnimationSystem>().Advance(run.time().deltaTime); });
}

}  // namespace engine
