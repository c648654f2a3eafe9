#pragma once
#include "engine/Engine.h"

namespace framework {

// Lets an event list switch a whole object on or off: event bindings call component methods,
// and this component's object is the one switched. It works on an inactive object too, so the
// death object of a level can carry one and wait switched off for the player's death.
class ObjectSwitch : public engine::Behaviour {
  public:
    void SwitchOn() { gameObject().SetActive(true); }
    void SwitchOff() { gameObject().SetActive(false); }

    static void Describe(engine::ClassBuilder<ObjectSwitch>& c) {
        c.method("SwitchOn", &ObjectSwitch::SwitchOn).method("SwitchOff", &ObjectSwitch::SwitchOff);
    }
};

}  // namespace framework
