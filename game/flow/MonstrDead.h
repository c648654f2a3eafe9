#pragma once
#include "engine/Engine.h"

namespace game {

// A trigger volume that only a monster sets off, once: it swaps two objects and goes away.
class MonstrDead : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> onl;
    engine::Ref<engine::GameObject> offl;
    bool triggerEnter = false;

    void OnTriggerEnter(engine::Collider& other) {
        if (!other.gameObject().CompareTag("Monstr") || triggerEnter) return;
        triggerEnter = true;
        onl->SetActive(true);
        offl->SetActive(false);
        engine::Destroy(gameObject());
    }

    static void Describe(engine::ClassBuilder<MonstrDead>& c) {
        c.field("onl", &MonstrDead::onl)
            .field("offl", &MonstrDead::offl)
            .field("triggerEnter", &MonstrDead::triggerEnter);
    }
};

}  // namespace game
