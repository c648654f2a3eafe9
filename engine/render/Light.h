#pragma once
#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ClassBuilder;

enum class LightType { Spot, Directional, Point };
constexpr auto EnumNames(LightType) {
    return std::array{std::pair{"Spot", LightType::Spot},
                      std::pair{"Directional", LightType::Directional},
                      std::pair{"Point", LightType::Point}};
}

// A light. Changes of its intensity or colour, and switching it on or off, show in the trace as
// "light" (checked once per frame, before the cameras render).
class Light : public Behaviour {
  public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    void Awake();
    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Light>& c);

    // What the trace last reported.
    Color seenColor;
    float seenIntensity = 1;

  private:
    int wokeInFrame_ = -1;  // switching on while the object is set up is not a change
};

}  // namespace engine
