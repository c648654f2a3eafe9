/*
 * Finds the world object a script means, by plain name or by path, taking the first active match
 * and otherwise, if allowed, the first inactive one.
 */
#include "app/ObjectLookup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace runner {

namespace {
bool Matches(const engine::GameObject& obj, std::string_view name) {
    if (name.find('/') == std::string_view::npos) return obj.name == name;
    std::string path = obj.Path();
    if (path == name) return true;
    // The character before the matching end must be a slash: "A/B" matches "Canvas/A/B" but not
    // "CanvasA/B".
    return path.size() > name.size() && path.ends_with(name) &&
           path[path.size() - name.size() - 1] == '/';
}
}  // namespace

engine::GameObject* FindObject(const engine::World& world, std::string_view name,
                               bool includeInactive) {
    engine::GameObject* inactive = nullptr;
    for (engine::GameObject* obj : world.Objects()) {
        if (obj->destroying() || !Matches(*obj, name)) continue;
        if (obj->activeInHierarchy()) return obj;
        if (!inactive) inactive = obj;
    }
    return includeInactive ? inactive : nullptr;
}

}  // namespace runner
