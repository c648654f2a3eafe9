/*
 * Stamps the events of a run with its time and frame, hands them to a listener and keeps them for
 * later queries. Trace is the static entry that forwards to the running Runtime's sink and drops
 * the event when there is no run; TraceSink does the storing, searching and formatting.
 */
#include "engine/core/Trace.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace engine {

void TraceSink::Add(std::string kind, std::string subject, std::string detail) {
    if (!recording && !listener) return;
    TraceEvent e{0, 0, std::move(kind), std::move(subject), std::move(detail)};
    // Without a run the stamp stays at time 0, frame 0.
    if (auto* app = Runtime::TryCurrent()) {
        e.time = app->time().time;
        e.frame = app->time().frameCount;
    }
    // The listener goes first because the next line moves the event's strings away.
    if (listener) listener(e);
    if (recording) events_.push_back(std::move(e));
}

std::vector<TraceEvent> TraceSink::OfKind(std::string_view kind) const {
    std::vector<TraceEvent> out;
    for (auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

bool TraceSink::Has(std::string_view kind, std::string_view subject) const {
    for (auto& e : events_)
        if (e.kind == kind && e.subject == subject) return true;
    return false;
}

std::string TraceSink::Readable(const TraceEvent& e) {
    std::string s = fmt::format("{:9.3f}s  #{:<6} {:<16} {}", e.time, e.frame, e.kind, e.subject);
    if (!e.detail.empty()) s += "  " + e.detail;
    return s;
}

std::string TraceSink::JsonLine(const TraceEvent& e) {
    nlohmann::json j = {
        {"t", e.time}, {"frame", e.frame}, {"kind", e.kind}, {"subject", e.subject}};
    // The key is left out when there is no detail, so readers must not rely on it.
    if (!e.detail.empty()) j["detail"] = e.detail;
    return j.dump();
}

bool Trace::Wanted() {
    auto* app = Runtime::TryCurrent();
    return app && app->trace().wanted();
}

void Trace::Add(std::string kind, std::string subject, std::string detail) {
    if (auto* app = Runtime::TryCurrent())
        app->trace().Add(std::move(kind), std::move(subject), std::move(detail));
}

}  // namespace engine
