/*
 * Passes log records up a tree of named loggers held in one process-wide registry. Logger::get()
 * finds or builds a logger and its ancestors under the registry's lock. Logger::log() tests the
 * level at the logger that was called, then follows the parent pointers and hands the same record
 * to the handlers on the way. Each logger's own mutex guards its level, propagation flag and
 * handler list.
 */
#include "machine/log.hpp"

#include <iostream>
#include <map>

namespace plumex {

namespace {

// The location as a path from the project's folders on, so the text does not
// depend on where the sources were built.
std::string shortPath(std::string_view file)
{
    // The last match counts and its leading slash is cut: "/src/machine/log.cpp" becomes
    // "machine/log.cpp". A path without that folder stays whole.
    const auto pos = file.rfind("/machine/");
    if (pos != std::string_view::npos)
        file.remove_prefix(pos + 1);
    return std::string(file);
}

struct Registry {
    std::mutex mutex;
    // Entries are not erased, so parent pointers and the references given out by get() stay valid.
    std::map<std::string, std::unique_ptr<Logger>, std::less<>> loggers;
};

Registry& registry()
{
    static auto* r = new Registry; // never destroyed: threads may log during exit
    return *r;
}

// The caller must hold r.mutex; locking it here would deadlock on the recursion. For "a.b" this
// first creates "a", which first creates the root "".
Logger& getLocked(Registry& r, std::string_view name)
{
    if (auto it = r.loggers.find(name); it != r.loggers.end())
        return *it->second;
    Logger* parent = nullptr;
    if (!name.empty()) {
        const auto dot = name.rfind('.');
        parent = &getLocked(r, dot == std::string_view::npos ? std::string_view() : name.substr(0, dot));
    }
    auto logger = std::make_unique<Logger>(std::string(name), parent);
    Logger& ref = *logger;
    r.loggers.emplace(std::string(name), std::move(logger));
    return ref;
}

} // namespace

std::string LogRecord::text() const
{
    return "<LogRecord: " + loggerName + ", " + std::to_string(level) + ", " + file + ", " + std::to_string(line)
        + ", \"" + message + "\">";
}

StreamLogHandler::StreamLogHandler(std::ostream* stream) : stream_(stream ? stream : &std::cerr) {}

void StreamLogHandler::emit(const LogRecord& record)
{
    std::lock_guard lock(mutex_);
    *stream_ << record.message << '\n';
    stream_->flush();
}

Logger::Logger(std::string name, Logger* parent) : name_(std::move(name)), parent_(parent)
{
    // With a level at the root, the walk in effectiveLevel() ends there at the latest.
    if (!parent_)
        level_ = loglevel::warning;
}

Logger& Logger::get(std::string_view name)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return getLocked(r, name);
}

void Logger::setLevel(int level)
{
    std::lock_guard lock(mutex_);
    level_ = level;
}

int Logger::effectiveLevel() const
{
    for (const Logger* l = this; l; l = l->parent_) {
        std::lock_guard lock(l->mutex_);
        if (l->level_)
            return *l->level_;
    }
    return 0;
}

void Logger::setPropagate(bool propagate)
{
    std::lock_guard lock(mutex_);
    propagate_ = propagate;
}

void Logger::addHandler(std::shared_ptr<LogHandler> handler)
{
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
}

void Logger::removeHandler(const std::shared_ptr<LogHandler>& handler)
{
    std::lock_guard lock(mutex_);
    std::erase(handlers_, handler);
}

void Logger::log(int level, std::string message, SourceLocation where)
{
    // Ancestors' levels are not tested again: a record let through by a child set to debug reaches
    // the root's handlers even if the root stands at warning.
    if (level < effectiveLevel())
        return;
    const LogRecord record{name_, level, shortPath(where.file), where.line, std::move(message)};
    // Handlers are called without any logger's lock held: a handler may log,
    // or add and remove handlers, itself.
    for (Logger* l = this; l;) {
        std::vector<std::shared_ptr<LogHandler>> handlers;
        bool propagate;
        {
            std::lock_guard lock(l->mutex_);
            // The copy also keeps a handler alive during emit() if another thread removes it
            // meanwhile.
            handlers = l->handlers_;
            propagate = l->propagate_;
        }
        for (const auto& h : handlers)
            h->emit(record);
        l = propagate ? l->parent_ : nullptr;
    }
}

} // namespace plumex
