#pragma once
#include <array>

namespace game {

// The look sensitivities of the options, by their value under "Sen".
struct SensitivityStep {
    int sen;
    float horizontal;
    float vertical;
};

inline constexpr std::array<SensitivityStep, 4> kSensitivitySteps{{
    {0, 0.43f, 0.33f},  // Default
    {1, 0.3f, 0.25f},   // Low
    {2, 0.53f, 0.4f},   // Medium
    {3, 0.63f, 0.43f},  // High
}};

}  // namespace game
