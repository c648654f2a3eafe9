#pragma once
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace runner {

// The object a script names: by name ("NewGame"), or by path ("LenGUE/ENGLEN", which also
// matches a deeper "Canvas/LenGUE/ENGLEN"). Objects being destroyed are never found. With
// `includeInactive`, an inactive object is found when no active one matches.
engine::GameObject* FindObject(const engine::World& world, std::string_view name,
                               bool includeInactive);

}  // namespace runner
