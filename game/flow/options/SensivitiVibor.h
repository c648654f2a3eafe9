#pragma once
#include "engine/Engine.h"

namespace game {

// The radio display of the sensitivity options. It only shows the choice; `MouseLookPref`
// applies and stores it.
class SensivitiVibor : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DefON;
    engine::Ref<engine::GameObject> DefOFF;
    engine::Ref<engine::GameObject> LowON;
    engine::Ref<engine::GameObject> LowOFF;
    engine::Ref<engine::GameObject> MediumON;
    engine::Ref<engine::GameObject> MediumOFF;
    engine::Ref<engine::GameObject> HighON;
    engine::Ref<engine::GameObject> HighOFF;

    void Start();

    void deffaultB() { Show(0); }
    void LowB() { Show(1); }
    void MediumB() { Show(2); }
    void HightB() { Show(3); }

    static void Describe(engine::ClassBuilder<SensivitiVibor>& c);

  private:
    void Show(int sen);
};

}  // namespace game
