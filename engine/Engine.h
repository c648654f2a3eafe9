/*
 * Gathers the engine's headers into one include and adds short free functions that forward to a
 * World. They find that world in two ways. Destroying an object or keeping it across loads goes
 * through the object's own world, and does nothing if it has none. Instantiating and searching go
 * through World::Current(), so those calls need a current world to exist.
 */
#pragma once
// Everything game code needs from the engine.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/movie/Movie.h"
#include "engine/movie/VideoPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/Event.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionPortal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Sequence.h"
#include "engine/skins/GUISkinAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The platform's object functions, for game code.
inline void Destroy(GameObject& obj, double delay = 0) {
    if (auto* w = obj.world()) w->Destroy(obj, delay);
}
// Accepts null and does nothing then, so callers can pass a pointer they have not checked.
inline void Destroy(GameObject* obj, double delay = 0) {
    if (obj) Destroy(*obj, delay);
}
// Removes one component through its owner's world. Unlike the object overloads it takes no delay.
inline void Destroy(Component& c) {
    if (auto* w = c.gameObject().world()) w->Destroy(c);
}
inline void DontDestroyOnLoad(GameObject& obj) {
    if (auto* w = obj.world()) w->DontDestroyOnLoad(obj);
}
// The copy is made by the current world, whichever world the original belongs to, if any.
inline GameObject& Instantiate(const GameObject& original) {
    return World::Current()->Instantiate(original);
}
inline GameObject& Instantiate(const GameObject& original, Vec3 pos, Quat rot) {
    return World::Current()->Instantiate(original, pos, rot);
}
// T appears in no parameter, so the caller has to name it: FindObjectOfType<Camera>().
template <class T>
T* FindObjectOfType() {
    return World::Current()->FindObjectOfType<T>();
}
// The vector is returned by value, so the caller may change it freely; the pointers in it are
// plain ones and keep nothing alive.
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Current()->FindObjectsOfType<T>();
}

}  // namespace engine
