// The machine link's log facility: named loggers in a dotted hierarchy
// ("gerbil", "gerbil.interface"), numeric levels, records and handlers.
//
// A record goes to the handlers of its logger and, while propagation is on,
// to those of every ancestor; a logger without a level of its own takes its
// nearest ancestor's. Handlers run synchronously on the thread that logs.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

namespace loglevel {
inline constexpr int debug = 10;
inline constexpr int info = 20;
inline constexpr int warning = 30;
inline constexpr int error = 40;
inline constexpr int critical = 50;
} // namespace loglevel

// Where a log call stands in the source (SourceLocation is not in
// every compiler the project builds with).
struct SourceLocation {
    const char* file = "";
    int line = 0;
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {file, line};
    }
};

struct LogRecord {
    std::string loggerName;
    int level = 0;
    std::string file; // source file of the logging call
    int line = 0;     // its line number
    std::string message;

    // "<LogRecord: gerbil.interface, 20, machine/gerbil_interface.cpp, 42, "text">"
    std::string text() const;
};

class LogHandler {
public:
    virtual ~LogHandler() = default;
    virtual void emit(const LogRecord& record) = 0;
};

// Writes each record's message and a line feed to a stream (standard error
// by default) and flushes it.
class StreamLogHandler : public LogHandler {
public:
    explicit StreamLogHandler(std::ostream* stream = nullptr);
    void emit(const LogRecord& record) override;

private:
    std::ostream* stream_;
    std::mutex mutex_;
};

class Logger {
public:
    // The process-wide logger of that name ("" is the root), created on first
    // use together with its ancestors; it lives for the whole run.
    static Logger& get(std::string_view name);

    const std::string& name() const { return name_; }
    void setLevel(int level);
    // Its own level, else its nearest ancestor's; the root's default is warning.
    int effectiveLevel() const;
    void setPropagate(bool propagate);
    void addHandler(std::shared_ptr<LogHandler> handler);
    void removeHandler(const std::shared_ptr<LogHandler>& handler);

    void log(int level, std::string message, SourceLocation where = SourceLocation::current());
    void debug(std::string message, SourceLocation where = SourceLocation::current())
    {
        log(loglevel::debug, std::move(message), where);
    }
    void info(std::string message, SourceLocation where = SourceLocation::current())
    {
        log(loglevel::info, std::move(message), where);
    }
    void warning(std::string message, SourceLocation where = SourceLocation::current())
    {
        log(loglevel::warning, std::move(message), where);
    }
    void error(std::string message, SourceLocation where = SourceLocation::current())
    {
        log(loglevel::error, std::move(message), where);
    }
    void critical(std::string message, SourceLocation where = SourceLocation::current())
    {
        log(loglevel::critical, std::move(message), where);
    }

    Logger(std::string name, Logger* parent);

private:
    std::string name_;
    Logger* parent_;
    mutable std::mutex mutex_;
    std::optional<int> level_;
    bool propagate_ = true;
    std::vector<std::shared_ptr<LogHandler>> handlers_;
};

} // namespace plumex
