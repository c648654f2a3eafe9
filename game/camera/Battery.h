#pragma once
#include "engine/Engine.h"

namespace game {

// A camcorder battery: its remaining energy in seconds of recording. One unit drains per second
// of recording, so the last frame of a battery can take it a little below 0.
struct Battery {
    // Energy of a full battery; the same for every battery, never changed.
    static constexpr float capacity = 200;
    float Energy = capacity;

    static float Capacity() { return capacity; }
    // Remaining charge in percent: 100 full, 50 after 100 seconds of recording.
    float DischargePrecent() const { return Energy * 100 / capacity; }

    static void Describe(engine::ClassBuilder<Battery>& c);
};

// A second battery type with the same members; nothing creates one.
struct BatteryS {
    static constexpr float capacity = 200;
    float Energy = capacity;

    static float Capacity() { return capacity; }
    float DischargePrecent() const { return Energy * 100 / capacity; }

    static void Describe(engine::ClassBuilder<BatteryS>& c);
};

// A battery lying in the level: the scene calls PickUp by name when the player takes it.
class BatteryHolder : public engine::Behaviour {
  public:
    Battery m_battery;

    void Start();
    // Hands the battery to the camcorder and removes the pick-up.
    void PickUp();

    static void Describe(engine::ClassBuilder<BatteryHolder>& c);
};

// A battery granted as the scene starts.
class BatteryStart : public engine::Behaviour {
  public:
    Battery m_battery;

    void Start();
    void PickUp();

    static void Describe(engine::ClassBuilder<BatteryStart>& c);
};

}  // namespace game
