/*
 * Forwards a component's questions to its owning object and class info, and a behaviour's
 * sequences and delayed calls to a scheduler. The scheduler belongs to a world and is looked up
 * anew on each call, so nothing here caches it. When no world is found, start, stop and invoke
 * requests do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassInfo.h"

namespace engine {

Component::Component() {
    // The array has no initializer of its own, so its values would be indeterminate without this;
    // -1 cannot be a list position, while 0 can.
    hookIndex_.fill(-1);
}
Component::~Component() = default;

Transform& Component::transform() const {
    return go_->transform();
}
const std::string& Component::tag() const {
    return go_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return go_->tag == t;
}

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return cls_ ? cls_->name : unknown;
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already changed here, so enabledFlag() gives the new value while the world
    // reacts. Outside a world just the flag is kept.
    if (World* w = gameObject().world()) w->OnEnabledChanged(*this);
}

static Scheduler* SchedulerOf(const Behaviour& b) {
    World* w = b.gameObject().world();
    // An object not yet in a world borrows the current one.
    if (!w) w = World::Current();
    return w ? &w->scheduler() : nullptr;
}

SequenceHandle Behaviour::StartSequence(Sequence seq) {
    return StartSequence({}, std::move(seq));
}

SequenceHandle Behaviour::StartSequence(std::string_view name, Sequence seq) {
    // Tests the object, not enabled_, so a disabled behaviour on an active object passes. A
    // refusal is logged and gives an empty handle.
    if (!gameObject().activeInHierarchy() || gameObject().destroying()) {
        Log::Error("Sequence " + (name.empty() ? std::string() : "'" + std::string(name) + "' ") +
                   "of " + typeName() + " could not be started: the object '" +
                   gameObject().Path() + "' is inactive");
        return {};
    }
    Scheduler* s = SchedulerOf(*this);
    if (!s) return {};
    return s->Start(*this, std::move(seq), name);
}

void Behaviour::StopSequence(SequenceHandle h) {
    if (auto* s = SchedulerOf(*this)) s->Stop(h);
}
void Behaviour::StopSequences(std::string_view name) {
    if (auto* s = SchedulerOf(*this)) s->StopNamed(*this, name);
}
void Behaviour::StopAllSequences() {
    if (auto* s = SchedulerOf(*this)) s->StopAll(*this);
}

void Behaviour::Invoke(std::string method, double delay) {
    if (auto* s = SchedulerOf(*this)) s->Invoke(*this, std::move(method), delay);
}
void Behaviour::InvokeRepeating(std::string method, double delay, double rate) {
    if (auto* s = SchedulerOf(*this)) s->Invoke(*this, std::move(method), delay, rate);
}
void Behaviour::CancelInvoke() {
    if (auto* s = SchedulerOf(*this)) s->CancelInvoke(*this);
}
void Behaviour::CancelInvoke(std::string_view method) {
    if (auto* s = SchedulerOf(*this)) s->CancelInvoke(*this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    auto* s = SchedulerOf(*this);
    return s && s->IsInvoking(*this, method);
}

}  // namespace engine
