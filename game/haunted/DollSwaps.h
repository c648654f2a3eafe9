/*
 * Holds two small scripted moments that work on objects assigned through their descriptors.
 * KuklaONOFF is a timed sequence that switches objects on and off in pairs, while RebenokRUUN acts
 * once in Start.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Swaps a doll for its other self, then puts the lamp out. Started from the scene.
class KuklaONOFF : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Kukla1;
    engine::Ref<engine::GameObject> Kukla2;
    engine::Ref<engine::GameObject> LampaON;
    engine::Ref<engine::GameObject> LampaOFF;

    // The waits add up: the dolls change over at 0.5 seconds and the lamps at 1.5. Nothing
    // suspends between the two calls of a pair, so no frame passes with both or neither switched.
    engine::Sequence Kukla() {
        co_await engine::Wait(0.5);
        Kukla1->SetActive(false);
        Kukla2->SetActive(true);
        co_await engine::Wait(1);
        LampaON->SetActive(false);
        LampaOFF->SetActive(true);
    }

    static void Describe(engine::ClassBuilder<KuklaONOFF>& c) {
        c.field("Kukla1", &KuklaONOFF::Kukla1)
            .field("Kukla2", &KuklaONOFF::Kukla2)
            .field("LampaON", &KuklaONOFF::LampaON)
            .field("LampaOFF", &KuklaONOFF::LampaOFF)
            .method("Kukla", &KuklaONOFF::Kukla);
    }
};

// The child's run, played as the component starts.
class RebenokRUUN : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RebonokAnimationRoot;
    engine::Ref<engine::AnimationClip> RebenokRun;

    void Start() {
        auto animation = RebonokAnimationRoot->GetComponentRef<engine::Animation>();
        // The clip is assigned before Play because Play starts the component's current clip.
        animation->clip = RebenokRun;
        animation->Play();
    }

    static void Describe(engine::ClassBuilder<RebenokRUUN>& c) {
        c.field("RebonokAnimationRoot", &RebenokRUUN::RebonokAnimationRoot)
            .field("RebenokRun", &RebenokRUUN::RebenokRun);
    }
};

}  // namespace game
