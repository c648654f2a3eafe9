#pragma once
#include "engine/Engine.h"

namespace game {

// Stores the level the player has entered when its scene starts (or its object is first
// switched on). The writers of a new game's first scene also mark a game as started.
template <int Level, bool MarksGameStarted>
class LevelWriter : public engine::Behaviour {
  public:
    void Start() {
        if constexpr (MarksGameStarted) engine::Prefs::SetInt("CON", 1);
        engine::Prefs::SetInt("Level", Level);
    }
};

// The family. The number in a name is not always the level it stores.
class Level1Con : public LevelWriter<1, true> {};
class PreffNast : public LevelWriter<1, true> {};
class Level2Com : public LevelWriter<2, false> {};
class PrefLevel2 : public LevelWriter<2, false> {};
class Level3Com : public LevelWriter<3, false> {};
class DayDownPreff : public LevelWriter<3, false> {};
class Level4Con : public LevelWriter<4, false> {};
class PrefLevel3 : public LevelWriter<4, false> {};
class Level5Con : public LevelWriter<5, false> {};
class PrefLevel4 : public LevelWriter<5, false> {};
class Level6Con : public LevelWriter<6, false> {};
class PreffLevel5 : public LevelWriter<6, false> {};
class Level7Con : public LevelWriter<7, false> {};
class PrefLevel6 : public LevelWriter<7, false> {};
class Level8Con : public LevelWriter<8, false> {};
class PrefLevel7 : public LevelWriter<8, false> {};
class Level9Con : public LevelWriter<9, false> {};
class PrefSinema : public LevelWriter<9, false> {};
class Level10Con : public LevelWriter<10, false> {};
class Level11Con : public LevelWriter<11, false> {};

}  // namespace game
