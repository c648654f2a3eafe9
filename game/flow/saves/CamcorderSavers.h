#pragma once
#include "engine/Engine.h"

namespace game {

// Saves the camcorder (recorded time and batteries) as it starts, then removes itself: the
// level endings that keep the camcorder switch its object on just before the scene changes.
class SaveData : public engine::Behaviour {
  public:
    void Start();
    static void Describe(engine::ClassBuilder<SaveData>& c);
};

// Clears the camcorder's saved state as soon as it is created, then removes itself: a level
// that starts the camcorder afresh carries one.
class ClearData : public engine::Behaviour {
  public:
    void Awake();
    static void Describe(engine::ClassBuilder<ClearData>& c);
};

// Shows the first level's battery 2 seconds in, after the camcorder has loaded its state.
class ClearDataL1 : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Batt;

    engine::Sequence Start();
    static void Describe(engine::ClassBuilder<ClearDataL1>& c);
};

}  // namespace game
