#pragma once
#include "engine/Engine.h"

namespace game {

// Sparks that vanish with their object after their lifetime; the age counts physics steps while
// the component is enabled.
class Sparks01 : public engine::Behaviour {
  public:
    float LifeTime = 5.1f;
    float RespawnTime = 0;

    void FixedUpdate() {
        RespawnTime += engine::Time::deltaTime();
        if (RespawnTime > LifeTime) engine::Destroy(gameObject());
    }

    static void Describe(engine::ClassBuilder<Sparks01>& c) {
        c.field("LifeTime", &Sparks01::LifeTime).field("RespawnTime", &Sparks01::RespawnTime);
    }
};

// After `Vrema` seconds from its start, its action once (`pickup`, also callable directly).
template <class Self>
class DelayedSpark : public engine::Behaviour {
  public:
    float Vrema = 0;

    engine::Sequence Start() {
        co_await engine::Wait(Vrema);
        static_cast<Self*>(this)->pickup();
    }
};

// Stops its particle system emitting; what was emitted lives out.
class Sparks03 : public DelayedSpark<Sparks03> {
  public:
    void pickup() {
        if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->emission.enabled = false;
    }

    static void Describe(engine::ClassBuilder<Sparks03>& c) {
        c.field("Vrema", &Sparks03::Vrema).method("pickup", &Sparks03::pickup);
    }
};

// Switches `OBJ` on.
class Sparks04 : public DelayedSpark<Sparks04> {
  public:
    engine::Ref<engine::GameObject> OBJ;

    void pickup() { OBJ->SetActive(true); }

    static void Describe(engine::ClassBuilder<Sparks04>& c) {
        c.field("Vrema", &Sparks04::Vrema)
            .field("OBJ", &Sparks04::OBJ)
            .method("pickup", &Sparks04::pickup);
    }
};

// Switches `OBJ` off.
class SparksFalse : public DelayedSpark<SparksFalse> {
  public:
    engine::Ref<engine::GameObject> OBJ;

    void pickup() { OBJ->SetActive(false); }

    static void Describe(engine::ClassBuilder<SparksFalse>& c) {
        c.field("Vrema", &SparksFalse::Vrema)
            .field("OBJ", &SparksFalse::OBJ)
            .method("pickup", &SparksFalse::pickup);
    }
};

// Two timers started together: `OBJTrue` on after `Vrema1`, and `OBJFalse` off (or destroyed)
// after `Vrema`.
template <bool DestroysFalse>
class SparkPair : public engine::Behaviour {
  public:
    float Vrema = 0;
    float Vrema1 = 0;
    engine::Ref<engine::GameObject> OBJTrue;
    engine::Ref<engine::GameObject> OBJFalse;

    void Start() {
        StartSequence(pickup1());
        StartSequence(pickup());
    }
    engine::Sequence pickup1() {
        co_await engine::Wait(Vrema1);
        OBJTrue->SetActive(true);
    }
    engine::Sequence pickup() {
        co_await engine::Wait(Vrema);
        if constexpr (DestroysFalse)
            engine::Destroy(*OBJFalse);
        else
            OBJFalse->SetActive(false);
    }

  protected:
    template <class T>
    static void DescribePair(engine::ClassBuilder<T>& c) {
        c.field("Vrema", &SparkPair::Vrema)
            .field("Vrema1", &SparkPair::Vrema1)
            .field("OBJTrue", &SparkPair::OBJTrue)
            .field("OBJFalse", &SparkPair::OBJFalse)
            .method("pickup", &SparkPair::pickup)
            .method("pickup1", &SparkPair::pickup1);
    }
};

class Sparks05 : public SparkPair<false> {
  public:
    static void Describe(engine::ClassBuilder<Sparks05>& c) { DescribePair(c); }
};

class Sparks06Des : public SparkPair<true> {
  public:
    static void Describe(engine::ClassBuilder<Sparks06Des>& c) { DescribePair(c); }
};

}  // namespace game
