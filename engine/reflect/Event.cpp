/*
 * Runs an event's scene-bound listeners in order, finding each target's component and method by
 * name at the time of the call. A listener that cannot be reached or does not fit is logged, and
 * the next one still runs. Exceptions from code listeners are passed to the current World.
 */
#include "engine/reflect/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassInfo.h"

namespace engine {

void EventBase::InvokePersistent(const std::vector<PersistentCall>& calls, const Value* args,
                                 size_t argCount) const {
    for (auto& pc : calls) {
        GameObject* target = pc.target.get();
        if (!target) {
            Log::Error("Event listener " + pc.component + "." + pc.method +
                       ": its target object was destroyed");
            continue;
        }
        // The listener's constant wins, then the event's first argument, then an empty Value.
        const Value& arg = pc.arg ? *pc.arg : (argCount ? args[0] : Value{});
        bool called = false;
        // Indexed, with the size read again each turn, because a listener may change the component
        // list while it runs.
        for (size_t i = 0; i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            const ClassInfo* ci = c->classInfo();
            if (!ci || (!pc.component.empty() && ci->name != pc.component)) continue;
            const MethodInfo* m = ci->FindMethod(pc.method);
            if (!m) continue;
            // Set before the call, so a misfitting argument is not also reported as a method not
            // found.
            called = true;
            World* w = World::Current();
            auto run = [&] {
                // A listener of two parameters takes the event's first two arguments.
                bool fits = m->arity == 2 && !pc.arg && argCount >= 2
                                ? m->call2(c, args[0], args[1])
                                : m->call(c, arg);
                if (!fits)
                    Log::Error("Event listener " + ci->name + "." + pc.method + " on '" +
                               target->Path() + "' cannot take " + arg.ToString());
            };
            if (w)
                w->Guard(c, "an event listener", run);
            else
                run();
            // A named component stops at the first match; with no name, each component that has
            // the method is called.
            if (!pc.component.empty()) break;
        }
        if (!called)
            Log::Error("Event listener " + pc.component + "." + pc.method + " not found on '" +
                       target->Path() + "'");
    }
}

namespace detail {
void ReportListenerError(std::exception_ptr e, const void* owner) {
    (void)owner;  // an opaque key, not necessarily a component
    if (World* w = World::Current()) w->ReportError(e, nullptr, "an event listener");
}
}  // namespace detail

}  // namespace engine
