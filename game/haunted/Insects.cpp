/*
 * Keeps a swarm at its configured number and size, and moves its members. Insects::Update compares
 * the public fields with the Zap copies and rsz, so a value changed while the scene runs is
 * noticed and applied on the next frame. Spawn gives each copy a link back to its swarm, and
 * InsetChild::Update reads the mode, speed and bounds through that link. An insect picks its
 * points itself, advances with StepToward, and hands idleAnim to the Animator in FixedUpdate.
 */
#include "game/haunted/Insects.h"

using namespace engine;

namespace game {

void Insects::Describe(ClassBuilder<Insects>& c) {
    using I = Insects;
    c.field("TheNumberCockroach", &I::TheNumberCockroach)
        .field("Size", &I::Size)
        .field("SpawnEqualsSize", &I::SpawnEqualsSize)
        .field("SpeedMove", &I::SpeedMove)
        .field("Mode", &I::Mode)
        .field("MinX", &I::MinX)
        .field("MaxX", &I::MaxX)
        .field("MinZ", &I::MinZ)
        .field("MaxZ", &I::MaxZ)
        .field("Cockroach", &I::Cockroach)
        .field("CockroachPrefab", &I::CockroachPrefab)
        .field("ZapTheNumberCockroach", &I::ZapTheNumberCockroach)
        .field("rsz", &I::rsz)
        .field("ZapSize", &I::ZapSize)
        .field("RandomSize", &I::RandomSize)
        .field("MinSize", &I::MinSize)
        .field("MaxSize", &I::MaxSize)
        .field("TimeDestroy", &I::TimeDestroy)
        .field("tm", &I::tm)
        .property("count", &I::count);
}

int Insects::count() const {
    int n = 0;
    for (const auto& c : Cockroach)
        if (c) ++n;
    return n;
}

// Overwrites slot i whatever it held, so the replacement step in Update destroys the old insect
// first. The copy keeps the template's scale until a caller sets another.
GameObject& Insects::Spawn(size_t i) {
    // A `Cockroach` list shorter than the number grows to hold it.
    if (Cockroach.size() <= i) Cockroach.resize(i + 1);
    Vec3 at{Random::Range(MinX, MaxX), transform().position().y, Random::Range(MinZ, MaxZ)};
    GameObject& insect = Instantiate(*CockroachPrefab, at, CockroachPrefab->transform().rotation());
    Cockroach[i] = &insect;
    // The link is set while the copy is still switched off, because InsetChild::Update uses it
    // without a check.
    insect.GetComponentRef<InsetChild>()->_Insects = this;
    // The template is kept switched off in the scene; its copies walk.
    insect.SetActive(true);
    return insect;
}

void Insects::Start() {
    // With both copies equal to their fields, the first Update sees no change in number or size.
    ZapTheNumberCockroach = TheNumberCockroach;
    ZapSize = Size;
    for (int i = 0; i < TheNumberCockroach; ++i) Scale(Spawn(size_t(i)), Size);
}

void Insects::Update() {
    if (TheNumberCockroach != ZapTheNumberCockroach) {
        if (TheNumberCockroach < ZapTheNumberCockroach) {
            // Surplus insects go from the end and the list keeps its length: with 5 slots and a
            // new number of 3, slots 4 and 3 are emptied. The i >= 0 test stops a negative number
            // from indexing below the list.
            for (int i = static_cast<int>(Cockroach.size()) - 1; i >= TheNumberCockroach && i >= 0;
                 --i) {
                Log::Info(std::to_string(i));
                if (Cockroach[size_t(i)]) Destroy(*Cockroach[size_t(i)]);
            }
        } else {
            for (int i = 0; i < TheNumberCockroach; ++i) {
                // Living insects stay as they are. Going from 3 to 5 fills slots 3 and 4, plus any
                // lower slot whose insect has gone.
                if (size_t(i) < Cockroach.size() && Cockroach[size_t(i)]) continue;
                GameObject& insect = Spawn(size_t(i));
                if (RandomSize)
                    Scale(insect, Random::Range(MinSize, MaxSize));
                else if (SpawnEqualsSize)
                    Scale(insect, Size);
            }
        }
        ZapTheNumberCockroach = TheNumberCockroach;
    }
    // rsz records which sizing was applied last, 1 for random and 0 for uniform. Random sizes are
    // thus drawn once when RandomSize turns on, not every frame, and turning it off returns the
    // living insects to Size.
    if (!RandomSize) {
        if (rsz == 1) {
            for (auto& c : Cockroach)
                if (c) Scale(*c, Size);
            rsz = 0;
        }
        if (ZapSize != Size) {
            for (auto& c : Cockroach)
                if (c) Scale(*c, Size);
            ZapSize = Size;
        }
    } else if (rsz == 0) {
        for (auto& c : Cockroach)
            if (c) Scale(*c, Random::Range(MinSize, MaxSize));
        rsz = 1;
    }
    if (Mode == 2 && TheNumberCockroach > 0) {
        tm += Time::deltaTime();
        if (tm >= TimeDestroy) {
            // The integer range leaves out its upper end, so 4 insects give an index from 0 to 3.
            size_t i = size_t(Random::Range(0, TheNumberCockroach));
            if (i < Cockroach.size() && Cockroach[i]) Destroy(*Cockroach[i]);
            Spawn(i);
            tm = 0;
        }
    }
}

void InsetChild::Describe(ClassBuilder<InsetChild>& c) {
    using I = InsetChild;
    c.field("_Insects", &I::_Insects)
        .field("PosTarg", &I::PosTarg)
        .field("ZapStartPos", &I::ZapStartPos)
        .field("ZapEndPos", &I::ZapEndPos)
        .field("Mode", &I::Mode)
        .field("mode2", &I::mode2)
        .field("SpeedRotate", &I::SpeedRotate)
        .field("DistanceStop", &I::DistanceStop)
        .field("NameParametrIdle", &I::NameParametrIdle)
        .field("TagAnimationIdle", &I::TagAnimationIdle)
        .field("idleAnim", &I::idleAnim)
        .field("_Animator", &I::_Animator);
}

void InsetChild::Start() {
    if (!_Animator) _Animator = GetComponentInChildrenRef<Animator>();
    // Hashed once here, so the per-frame tag test compares integers and not strings.
    idleTag_ = Animator::StringToHash(TagAnimationIdle);
    idleParam_ = Animator::StringToHash(NameParametrIdle);
}

Vec3 InsetChild::RandomPoint(const Insects& s) const {
    return {Random::Range(s.MinX, s.MaxX), transform().position().y, Random::Range(s.MinZ, s.MaxZ)};
}

// Moves along the turned facing, not straight at the target, so the path curves until the insect
// has come round. With SpeedRotate 2 and a dt of 0.02 it turns 4% of the remaining angle. The
// distance is tested after the move.
bool InsetChild::StepToward(Vec3 target, float speed, float dt) {
    Transform& t = transform();
    Vec3 pos = t.position();
    Vec3 to = target - pos;
    Quat rot = t.rotation();
    // A zero vector has no direction to look along, so an insect exactly on its target keeps its
    // rotation.
    if (to.sqrMagnitude() > 0) rot = Quat::Slerp(rot, Quat::LookRotation(to), SpeedRotate * dt);
    pos = pos + (rot * Vec3::forward()) * (speed * dt);
    t.SetPosition(pos);
    t.SetRotation(rot);
    return Vec3::Distance(pos, target) < DistanceStop;
}

void InsetChild::Update() {
    const Insects& swarm = *_Insects;
    float dt = Time::deltaTime();
    idleAnim = 0;
    ASI = _Animator->GetCurrentAnimatorStateInfo(0);
    if (swarm.Mode == 0 || swarm.Mode == 2) {
        if (ASI.tagHash != idleTag_) {
            // Forgets the shuttle points, so a later change to mode 1 draws a new pair.
            mode2 = 0;
            if (Mode == 0) {
                PosTarg = RandomPoint(swarm);
                Mode = 1;
            }
            if (StepToward(PosTarg, swarm.SpeedMove, dt)) {
                idleAnim = 1;
                Mode = 0;
            }
        }
    } else if (swarm.Mode == 1) {
        if (mode2 == 0) {
            ZapStartPos = RandomPoint(swarm);
            ZapEndPos = RandomPoint(swarm);
            mode2 = 1;
        }
        if (mode2 == 1) {
            if (StepToward(ZapStartPos, swarm.SpeedMove, dt)) {
                mode2 = 2;
                // Starts the return leg in the same frame, without waiting for the next Update.
                StepToward(ZapEndPos, swarm.SpeedMove, dt);
            }
        } else if (mode2 == 2) {
            if (StepToward(ZapEndPos, swarm.SpeedMove, dt)) mode2 = 1;
        }
    }
}

void InsetChild::FixedUpdate() {
    _Animator->SetInteger(idleParam_, idleAnim);
}

}  // namespace game
