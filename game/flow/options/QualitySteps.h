#pragma once
#include <array>
#include <cstddef>

namespace game {

// The four graphics qualities, in the order the options list them.
enum class QualityStep : size_t { Low, Medium, High, Ultra };

struct QualityStepValues {
    int seting;  // the value stored under "seting"
    int level;   // the platform's quality level, 0 (lowest) to 5
};

inline constexpr std::array<QualityStep, 4> kQualityStepOrder{
    QualityStep::Low, QualityStep::Medium, QualityStep::High, QualityStep::Ultra};

inline constexpr std::array<QualityStepValues, 4> kQualitySteps{{
    {4, 0},  // Low
    {3, 3},  // Medium
    {2, 4},  // High
    {1, 5},  // Ultra
}};

constexpr const QualityStepValues& ValuesOf(QualityStep step) {
    return kQualitySteps[static_cast<size_t>(step)];
}

}  // namespace game
