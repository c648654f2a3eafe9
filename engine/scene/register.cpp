#include "engine/scene/register.h"

#include "engine/core/Setup.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"

namespace engine {

void RegisterScene(Setup& s) {
    if (!s.running()) return;
    s.services().Emplace<Project>();
    s.services().Emplace<AssetDatabase>();
    SceneManager& scenes = s.services().Emplace<SceneManager>();
    // A requested switch happens once the frame's own end-of-frame work is done.
    s.frame().Add(FramePhase::EndOfFrame, 50, "scenes.switch", [&scenes] { scenes.EndOfFrame(); });
}

}  // namespace engine
