// Records the machine link's events for the tests and waits for them.
#pragma once

#include "machine/events.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace plumex::test {

// The values of an event as one text: "Idle|(1, 2, 3, 4, 0, 0)"; a log
// record as its message.
std::string valuesText(const EventValues& values);

struct RecordedEvent {
    std::string name;
    EventValues values;
    std::string text; // valuesText(values)
};

class EventRecorder {
public:
    using Reaction = std::function<void(const RecordedEvent&)>;

    // The callback to hand to the engine; `react` runs after recording, on the
    // thread that raised the event.
    EventCallback callback(Reaction react = {});

    std::vector<RecordedEvent> events() const;
    std::vector<RecordedEvent> named(const std::string& name) const;
    // Messages of the "on_log" events, in order.
    std::vector<std::string> logs() const;
    int countLogsContaining(const std::string& text) const;
    void clear();

    // Waits until the predicate holds over the events, up to the time-out:
    // generous by default, as such a wait normally ends at once and a loaded
    // machine may take long to get there.
    bool waitFor(const std::function<bool(const std::vector<RecordedEvent>&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(120000));
    bool waitForEvent(const std::string& name, const std::string& textPart,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(120000));

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RecordedEvent> events_;
};

} // namespace plumex::test
