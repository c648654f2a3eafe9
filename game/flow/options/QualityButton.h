#pragma once
#include "game/flow/options/QualityLooks.h"

namespace game {

// A quality option of the main menu. A tap sets the platform's quality level at once and stores
// the choice; the frame rate and the camera effects wait for the next level's quality component.
class QualityButtonBase : public QualityLooks {
  public:
    engine::Ref<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    template <class T>
    static void Describe(engine::ClassBuilder<T>& c) {
        DescribeLooks(c);
        c.field("touchSound", &QualityButtonBase::touchSound)
            .field("Sound", &QualityButtonBase::Sound);
    }

  protected:
    void Choose(QualityStep step);
};

template <QualityStep Step>
class QualityButton : public QualityButtonBase {
  public:
    void OnMouseDown() { Choose(Step); }
};

// The family: one button per quality.
class Low : public QualityButton<QualityStep::Low> {};
class Medium : public QualityButton<QualityStep::Medium> {};
class High : public QualityButton<QualityStep::High> {};
class Ultra : public QualityButton<QualityStep::Ultra> {};

}  // namespace game
