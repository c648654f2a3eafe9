/*
 * Drives the selected and unselected looks of the sensitivity options. Start picks the stored
 * choice and the bound operations pass their own number, both through Show.
 */
#include "game/flow/options/SensivitiVibor.h"

#include <array>

#include "game/flow/options/RadioDisplay.h"
#include "game/flow/options/SensitivitySteps.h"

namespace game {

using namespace engine;

void SensivitiVibor::Start() {
    // An absent value reads as 0 and shows Default, while one that matches no row, such as 7,
    // leaves the looks as they are.
    for (const SensitivityStep& step : kSensitivitySteps)
        if (Prefs::GetInt("Sen") == step.sen) Show(step.sen);
}

void SensivitiVibor::Show(int sen) {
    // The order must follow the "Sen" values, because the number doubles as the index: 2 turns on
    // MediumON, DefOFF, LowOFF and HighOFF.
    const std::array<RadioLook, 4> group{
        {{DefON, DefOFF}, {LowON, LowOFF}, {MediumON, MediumOFF}, {HighON, HighOFF}}};
    ShowRadio(group, static_cast<size_t>(sen));
}

void SensivitiVibor::Describe(ClassBuilder<SensivitiVibor>& c) {
    c.field("DefON", &SensivitiVibor::DefON)
        .field("DefOFF", &SensivitiVibor::DefOFF)
        .field("LowON", &SensivitiVibor::LowON)
        .field("LowOFF", &SensivitiVibor::LowOFF)
        .field("MediumON", &SensivitiVibor::MediumON)
        .field("MediumOFF", &SensivitiVibor::MediumOFF)
        .field("HighON", &SensivitiVibor::HighON)
        .field("HighOFF", &SensivitiVibor::HighOFF)
        .method("deffaultB", &SensivitiVibor::deffaultB)
        .method("LowB", &SensivitiVibor::LowB)
        .method("MediumB", &SensivitiVibor::MediumB)
        .method("HightB", &SensivitiVibor::HightB);
}

}  // namespace game
