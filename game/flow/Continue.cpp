#include "game/flow/Continue.h"

namespace game {

using namespace engine;

void Continue::Start() {
    // Any other value leaves both looks as the scene has them.
    int started = Prefs::GetInt("CON");
    if (started == 0) {
        ContinueON->SetActive(false);
        ContinueOFF->SetActive(true);
    } else if (started == 1) {
        ContinueON->SetActive(true);
        ContinueOFF->SetActive(false);
    }
}

void Continue::Describe(ClassBuilder<Continue>& c) {
    c.field("ContinueON", &Continue::ContinueON).field("ContinueOFF", &Continue::ContinueOFF);
}

}  // namespace game
