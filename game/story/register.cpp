/*
 * Adds the story's component classes to the engine's registry, where scene files and play scripts
 * find classes by name.
 */
#include "game/story/register.h"

#include "engine/core/Setup.h"
#include "game/story/Captions.h"
#include "game/story/Cinematics.h"
#include "game/story/Figures.h"
#include "game/story/LevelScripts.h"

namespace game {

void RegisterStory(engine::Setup& s) {
    engine::ClassRegistry& r = s.classes;
    // Movies, captions and cinematics.
    r.Register<VideoTest>();
    r.Register<TextIntroPlay>();
    r.Register<TextStart>();
    r.Register<SinemaScrept>();
    r.Register<WimLevelIntro>();
    r.Register<StartIntroL3>();
    r.Register<StartIntroL6>();
    r.Register<Level6IntroWIn>();
    r.Register<StartLevel6>();
    // The levels' scripted events.
    r.Register<IIL4>();
    r.Register<IIL6>();
    // These four classes come from the NT_FIGURE rows in Figures.h. A row there defines the class
    // but does not register it, so a new one needs its own line here.
    r.Register<AlmaBeg>();
    r.Register<AlmaBegv2>();
    r.Register<AlmaL4>();
    r.Register<AlmaWelkL5>();
    r.Register<TrupAnimatorON>();
    r.Register<AnimatorStart>();
    r.Register<AutoAnimationTouch>();
    r.Register<AutoAnimL2>();
    r.Register<Script1L5>();
    r.Register<Scripty2L5>();
}

}  // namespace game
