#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ClassBuilder;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr auto EnumNames(TextAnchor) {
    using A = TextAnchor;
    return std::array{
        std::pair{"UpperLeft", A::UpperLeft},       std::pair{"UpperCenter", A::UpperCenter},
        std::pair{"UpperRight", A::UpperRight},     std::pair{"MiddleLeft", A::MiddleLeft},
        std::pair{"MiddleCenter", A::MiddleCenter}, std::pair{"MiddleRight", A::MiddleRight},
        std::pair{"LowerLeft", A::LowerLeft},       std::pair{"LowerCenter", A::LowerCenter},
        std::pair{"LowerRight", A::LowerRight}};
}

// Text shown in the world (a bomb's countdown display). A change of its text or colour shows in
// the trace as "text-mesh" (checked once per frame, before the cameras render).
class TextMesh : public Component {
  public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 0;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;

    void Awake();
    static void Describe(ClassBuilder<TextMesh>& c);

    std::string seenText;
    Color seenColor;
};

}  // namespace engine
