/*
 * Routes each log message under one mutex. With no capture alive, it goes to stderr if its level
 * reaches the threshold. Otherwise every live capture stores its own copy, and stderr stays silent
 * unless one of them echoes. A capture joins the shared list when constructed and leaves it when
 * destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// The log is the one process-wide sink; the async loader may log from its thread.
std::mutex& LogMutex() { static std::mutex m; return m; }
// Function-local statics are built on first use, so logging during another file's static
// initialisation finds them ready.
std::vector<LogCapture*>& Captures() { static std::vector<LogCapture*> c; return c; }
LogLevel& StderrLevel() { static LogLevel l = LogLevel::Info; return l; }

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetStderrLevel(LogLevel level) { StderrLevel() = level; }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    bool print = level >= StderrLevel();
    auto& caps = Captures();
    if (!caps.empty()) {
        // A live capture overrides the threshold both ways: with the level at Error, an Info
        // message still prints if one capture echoes.
        print = false;
        for (LogCapture* c : caps) {
            c->records_.push_back({level, std::string(message)});
            print = print || c->echo_;
        }
    }
    // A string_view need not end in a null, so the precision bounds the read.
    if (print) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& caps = Captures();
    // Removal goes by pointer, so captures may end in any order.
    caps.erase(std::remove(caps.begin(), caps.end(), this), caps.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
        return r.level == level && r.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return size_t(std::count_if(records_.begin(), records_.end(),
                                [&](const LogRecord& r) { return r.level == level; }));
}

} // namespace engine
