/*
 * Turns the engine's events into a list that tests can query and wait on. The callback stores each
 * event with a text form built by valuesText, then wakes waiting threads; the query methods work
 * on copies or under the same mutex, so the engine's threads may keep recording meanwhile. waitFor
 * blocks on the condition variable until a predicate over the recorded list holds.
 */
#include "event_recorder.hpp"

#include <charconv>

namespace plumex::test {

namespace {

std::string number(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string valueText(const EventValue& value)
{
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (const auto* i = std::get_if<long long>(&value))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value))
        return number(*d);
    if (const auto* r = std::get_if<LogRecord>(&value))
        return r->message;
    std::string text = "(";
    // Both list types share one form: {1.0, 2.5} gives "(1, 2.5)" and an empty list "()".
    if (const auto* v = std::get_if<std::vector<double>>(&value)) {
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (i)
                text += ", ";
            text += number((*v)[i]);
        }
    } else {
        const auto& l = std::get<std::vector<std::string>>(value);
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i)
                text += ", ";
            text += l[i];
        }
    }
    return text + ")";
}

} // namespace

std::string valuesText(const EventValues& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += "|";
        text += valueText(values[i]);
    }
    return text;
}

EventCallback EventRecorder::callback(Reaction react)
{
    // The lambda keeps a pointer to this recorder, which must therefore outlive whoever holds the
    // callback.
    return [this, react](const std::string& name, const EventValues& values) {
        RecordedEvent e{name, values, valuesText(values)};
        {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
        }
        changed_.notify_all();
        // Runs after the lock is released, so a reaction may query the recorder without
        // deadlocking.
        if (react)
            react(e);
    };
}

std::vector<RecordedEvent> EventRecorder::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<RecordedEvent> EventRecorder::named(const std::string& name) const
{
    std::vector<RecordedEvent> out;
    for (auto& e : events())
        if (e.name == name)
            out.push_back(e);
    return out;
}

std::vector<std::string> EventRecorder::logs() const
{
    std::vector<std::string> out;
    for (auto& e : named("on_log"))
        out.push_back(e.text);
    return out;
}

int EventRecorder::countLogsContaining(const std::string& text) const
{
    int n = 0;
    for (auto& l : logs())
        n += l.find(text) != std::string::npos;
    return n;
}

void EventRecorder::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

bool EventRecorder::waitFor(const std::function<bool(const std::vector<RecordedEvent>&)>& pred,
                            std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate runs with mutex_ held and must use the list it is given: calling events() or
    // logs() from it would lock the mutex twice.
    return changed_.wait_for(lock, timeout, [&] { return pred(events_); });
}

bool EventRecorder::waitForEvent(const std::string& name, const std::string& textPart,
                                 std::chrono::milliseconds timeout)
{
    return waitFor(
        [&](const std::vector<RecordedEvent>& events) {
            for (auto& e : events)
                if (e.name == name && e.text.find(textPart) != std::string::npos)
                    return true;
            return false;
        },
        timeout);
}

} // namespace plumex::test
