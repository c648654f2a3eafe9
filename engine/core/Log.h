#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error };

struct LogEntry {
    LogType type;
    std::string text;
    double time = 0;  // game time when written
    int64_t frame = 0;
};

// Where log lines of one Application go. Tests read `entries`.
class LogSink {
  public:
    void Write(LogType type, std::string text);
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    size_t ErrorCount() const;
    void Clear() { entries_.clear(); }

    // Called for every line (the trace and the runner's echo listen here).
    std::function<void(const LogEntry&)> listener;
    // When set, lines are also printed to stderr.
    bool echo = false;

  private:
    std::vector<LogEntry> entries_;
};

// The game's log. Writes to the current Application's sink, or to stderr when there is none.
class Log {
  public:
    static void Info(std::string text);
    static void Warning(std::string text);
    static void Error(std::string text);
    static void Write(LogType type, std::string text);
};

}  // namespace engine
