#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ClassBuilder;

// Lets the view through a doorway be culled while it is closed. Opening and closing show in the
// trace as "portal".
class OcclusionPortal : public Component {
  public:
    bool open = true;

    void Awake();
    static void Describe(ClassBuilder<OcclusionPortal>& c);

    bool seenOpen = true;
};

}  // namespace engine
