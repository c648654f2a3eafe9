#pragma once
#include "engine/Engine.h"

namespace game {

// Shows the object of the stored language ("NewLeng") and hides the other three; with no
// language stored the scene's own choice stays.
class RUSENG : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> thisObjectENG;
    engine::Ref<engine::GameObject> thisObjectRU;
    engine::Ref<engine::GameObject> thisObjectPOR;
    engine::Ref<engine::GameObject> thisObjectTUR;

    void Start();

    static void Describe(engine::ClassBuilder<RUSENG>& c);
};

}  // namespace game
