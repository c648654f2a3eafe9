#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Structured events of a run: scene loaded, object shown/hidden/destroyed, sound played,
// animation played, camera or filter switched, pref written, fade changed, log line.
struct TraceEvent {
    double time = 0;
    int64_t frame = 0;
    std::string kind;     // "scene-loaded", "object-shown", ...
    std::string subject;  // scene name, object path, key ...
    std::string detail;
};

class TraceSink {
  public:
    void Add(std::string kind, std::string subject, std::string detail = {});
    const std::vector<TraceEvent>& events() const { return events_; }
    std::vector<TraceEvent> OfKind(std::string_view kind) const;
    bool Has(std::string_view kind, std::string_view subject) const;
    void Clear() { events_.clear(); }
    // Whether an event added now would be kept or heard: callers skip building the text when not.
    bool wanted() const { return recording || listener != nullptr; }

    bool recording = true;
    std::function<void(const TraceEvent&)> listener;

    static std::string Readable(const TraceEvent& e);
    static std::string JsonLine(const TraceEvent& e);

  private:
    std::vector<TraceEvent> events_;
};

class Trace {
  public:
    static void Add(std::string kind, std::string subject, std::string detail = {});
    // True when the current run records or listens to its trace.
    static bool Wanted();
};

}  // namespace engine
