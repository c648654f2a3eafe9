#pragma once
#include <string>

#include "engine/Engine.h"

namespace game {

// How a loading-scene member moves on: it waits in the loading scene, starts loading the next
// scene asynchronously, may darken as the load starts, and waits until the load completes.
struct LoaderSteps {
    double waitBefore = 0;  // seconds before the load starts
    bool darkens = false;   // darkens at 0.5 as the load starts
    double waitAfter = 0;   // seconds between starting the load and waiting for it
};

engine::Sequence RunLoader(LoaderSteps steps, std::string scene);

// The members that name their next scene in the scene file (`LoadLevel`).
template <class Self>
class NamedLoader : public engine::Behaviour {
  public:
    std::string LoadLevel;

    engine::Sequence Start() { return RunLoader(Self::kSteps, LoadLevel); }

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        c.field("LoadLevel", &NamedLoader::LoadLevel);
    }
};

// The members differ only in their steps: {wait before, darkens, wait after}.
class LoadLevelN : public NamedLoader<LoadLevelN> {
  public:
    static constexpr LoaderSteps kSteps{2, false, 0};
};
class DeadLevelE : public NamedLoader<DeadLevelE> {
  public:
    static constexpr LoaderSteps kSteps{2, false, 0};
};
class LoadDayDow : public NamedLoader<LoadDayDow> {
  public:
    static constexpr LoaderSteps kSteps{4, false, 0};
};
class LoadDeltaTime : public NamedLoader<LoadDeltaTime> {
  public:
    static constexpr LoaderSteps kSteps{0, false, 0};
};
class LLLLI : public NamedLoader<LLLLI> {
  public:
    static constexpr LoaderSteps kSteps{0, true, 0.3};
};
// Always goes back to the main menu.
class LoadMainMenuG : public engine::Behaviour {
  public:
    static constexpr LoaderSteps kSteps{2, true, 0};
    engine::Sequence Start() { return RunLoader(kSteps, "MainMenu"); }
};

}  // namespace game
