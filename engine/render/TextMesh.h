#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

template <class T>
class ClassBuilder;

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
