/*
 * Holds delayed calls in an unsorted list with absolute due times; Advance takes out those that
 * are due, sorts them and calls them. Timer forwards to the running application's Timers.
 */
#include "framework/timers/Timers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"

namespace framework {

Timers::Id Timers::After(double seconds, std::function<void()> fn) {
    // std::max would let NaN through, and a NaN due time breaks the ordering the sort in Advance
    // relies on.
    if (std::isnan(seconds)) {
        engine::Log::Error("Timer: the delay is not a number; the call is dropped");
        return 0;
    }
    if (!fn) {
        engine::Log::Error("Timer: nothing to call; the timer is dropped");
        return 0;
    }
    const Id id = next_++;
    // At time 2.0 a delay of 0.5 is stored as due 2.5; a negative delay becomes due now.
    entries_.push_back({now() + std::max(seconds, 0.0), id, std::move(fn)});
    return id;
}

double Timers::now() const {
    return clock_ ? clock_->time : now_;
}

bool Timers::Cancel(Id id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

bool Timers::Pending(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
}

void Timers::Advance(double now) {
    now_ = now;
    // Take the due ones out first: a call may make or cancel timers.
    std::vector<Entry> due;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [now](const Entry& e) { return e.due > now; });
    // The due entries are moved out and erased before the first call, so After can grow entries_
    // without invalidating the loop below.
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(entries_.end()));
    entries_.erase(keep, entries_.end());
    // Stable, like the partition, so equal due times keep the order they were made in.
    std::stable_sort(due.begin(), due.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (Entry& e : due) e.fn();
}

Timers* Timers::Current() {
    engine::Application* app = engine::Application::TryCurrent();
    return app ? app->TryGet<Timers>() : nullptr;
}

Timers::Id Timer::After(double seconds, std::function<void()> fn) {
    Timers* t = Timers::Current();
    if (!t) {
        engine::Log::Error("Timer: this run has no timers installed; the call is dropped");
        return 0;
    }
    return t->After(seconds, std::move(fn));
}

bool Timer::Cancel(Timers::Id id) {
    Timers* t = Timers::Current();
    return t && t->Cancel(id);
}

}  // namespace framework
