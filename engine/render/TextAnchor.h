/*
 * Defines the nine text positions and the names they go by.
 */
#pragma once
#include <array>
#include <utility>

namespace engine {

// Where text sits in its box: 3D text and screen labels alike.
enum class TextAnchor {
    // Values run row by row from 0, so value / 3 is the row and value % 3 the column: MiddleRight
    // is 5, row 1, column 2.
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
// The argument only selects the overload by its type. A new enumerator needs its pair here too.
constexpr auto EnumNames(TextAnchor) {
    using A = TextAnchor;
    return std::array{
        std::pair{"UpperLeft", A::UpperLeft},       std::pair{"UpperCenter", A::UpperCenter},
        std::pair{"UpperRight", A::UpperRight},     std::pair{"MiddleLeft", A::MiddleLeft},
        std::pair{"MiddleCenter", A::MiddleCenter}, std::pair{"MiddleRight", A::MiddleRight},
        std::pair{"LowerLeft", A::LowerLeft},       std::pair{"LowerCenter", A::LowerCenter},
        std::pair{"LowerRight", A::LowerRight}};
}

}  // namespace engine
