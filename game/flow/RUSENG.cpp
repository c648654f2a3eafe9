/*
 * Picks one of four language objects at scene start from the stored "NewLeng" number.
 */
#include "game/flow/RUSENG.h"

#include <array>

namespace game {

using namespace engine;

void RUSENG::Start() {
    // In "NewLeng" order: 1 Russian, 2 English, 3 Portuguese, 4 Turkish.
    std::array<Ref<GameObject>*, 4> byLanguage = {&thisObjectRU, &thisObjectENG, &thisObjectPOR,
                                                  &thisObjectTUR};
    // A stored value outside 1 to 4 matches no pass, so all four objects are left untouched.
    for (int language = 1; language <= 4; ++language) {
        if (Prefs::GetInt("NewLeng") != language) continue;
        (*byLanguage[static_cast<size_t>(language - 1)])->SetActive(true);
        // Languages count from 1 and the array from 0: a stored 3 shows index 2, the Portuguese
        // object, and hides indices 0, 1 and 3.
        for (int other = 1; other <= 4; ++other)
            if (other != language) (*byLanguage[static_cast<size_t>(other - 1)])->SetActive(false);
    }
}

void RUSENG::Describe(ClassBuilder<RUSENG>& c) {
    c.field("thisObjectENG", &RUSENG::thisObjectENG)
        .field("thisObjectRU", &RUSENG::thisObjectRU)
        .field("thisObjectPOR", &RUSENG::thisObjectPOR)
        .field("thisObjectTUR", &RUSENG::thisObjectTUR);
}

}  // namespace game
