/*
 * Routes log messages to the running application's sink, which stamps, stores and optionally
 * echoes them and then informs a listener. Without an application, messages go straight to stderr
 * and are not stored. The stored entries can be searched and counted afterwards.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {

void LogSink::Write(LogType type, std::string text) {
    LogEntry e{type, std::move(text)};
    // A sink can be written to with no application running; the entry then gets no time or frame
    // from a clock.
    if (auto* app = Runtime::TryCurrent()) {
        e.time = app->time().time;
        e.frame = app->time().frameCount;
    }
    if (echo) {
        const char* tag = type == LogType::Error     ? "error"
                          : type == LogType::Warning ? "warning"
                                                     : "info";
        std::fprintf(stderr, "[%s] %s\n", tag, e.text.c_str());
    }
    entries_.push_back(e);
    // The entry is stored first, so a listener that queries the sink finds it counted.
    if (listener) listener(entries_.back());
}

bool LogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts entries, not occurrences: "a" in "banana" adds 1. An empty text matches every entry.
size_t LogSink::Count(std::string_view text) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogSink::ErrorCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.type == LogType::Error) ++n;
    return n;
}

void Log::Write(LogType type, std::string text) {
    if (auto* app = Runtime::TryCurrent()) {
        app->log().Write(type, std::move(text));
        return;
    }
    const char* tag = type == LogType::Error     ? "error"
                      : type == LogType::Warning ? "warning"
                                                 : "info";
    std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}
void Log::Info(std::string text) {
    Write(LogType::Info, std::move(text));
}
void Log::Warning(std::string text) {
    Write(LogType::Warning, std::move(text));
}
void Log::Error(std::string text) {
    Write(LogType::Error, std::move(text));
}

}  // namespace engine
