#pragma once
#include "engine/Engine.h"

// Common base of a monster's senses, so a data provider can be asked about a sensor of any
// kind. It has no fields; its start and per-frame steps are empty, so it defines no hooks and
// costs nothing per frame.
class Sensor : public engine::Behaviour {
  public:
    static void Describe(engine::ClassBuilder<Sensor>&) {}
};
