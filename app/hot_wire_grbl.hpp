// The machine adapter: the one object through which the application drives
// the controller link. It owns the controller engine and is its only event
// handler; it turns the machine page's buttons into commands and the
// engine's events into the status text, the six read-outs, the button states
// and the controller messages of the message pane, with the reason whenever
// a stream stops early or is refused (a controller error and the halt it
// holds until Reset, a line too long, a lost port).
//
// Threads: the operations run on the thread that calls them (the GUI thread
// for the buttons, the command thread for its "Connect" and "Disconnect").
// The event handler runs on whichever link thread raises the event: it writes
// its console line and queues controller messages at once, and posts every
// widget write and the disconnect after a lost connection to the GUI thread,
// never waiting for it. Each connection has a number; what an event of an
// earlier connection posted is dropped when it arrives, so a late event never
// touches the next connection's state.
#pragma once

#include "app/message_queue.hpp"

#include <QObject>

// The engine names methods "emit", which Qt keeps as a macro.
#pragma push_macro("emit")
#undef emit
#include "machine/events.hpp"
#include "machine/gerbil.hpp"
#include "machine/machine_moves.hpp"
#pragma pop_macro("emit")

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace plumex {

class Grbl : public QObject {
    Q_OBJECT

public:
    // `window` holds the form's widgets (found by object name); `queue`
    // receives the controller messages. Opens no port, starts no thread.
    Grbl(QWidget* window, MessageQueue& queue);
    ~Grbl() override;
    Grbl(const Grbl&) = delete;
    Grbl& operator=(const Grbl&) = delete;

    // Opens the port of tComPort at the rate of tBaudrate, waits
    // `connectWait`, then starts the status polling. A blank port connects
    // nothing; a port that cannot be opened shows "Connection lost".
    void connectToGrbl();
    void disconnectToGrbl();
    void resetGrbl();
    void unlockGrbl();
    void homeGrbl();
    void setPosGrbl();
    void goToPosGrbl();
    // Appends the lines to the link's job and streams them; refused (only
    // printed) while disconnected.
    void stream(const std::string& lines);
    // The engine's event handler, on the thread that raised the event.
    void my_callback(const std::string& eventstring, const EventValues& data);

    // The machine buttons from the status text alone.
    void updateBtnState();

    // The guillotine, heating and jog commands of the machine page.
    std::optional<GuillotineSettings> guillotineSettings() const;
    std::string calculateMove(int factor) const;
    void goForward();
    void goBackward();
    void startHeating();
    void stopHeating();
    void moveUp();
    void moveDown();
    void moveForward();
    void moveBack();
    void move(std::string_view dir);

    // At program end: ends a connection's wait at once and closes the link,
    // joining its threads. Later connections are refused.
    void shutdown();

    Gerbil& engine() { return *grbl; }
    // The connection's number; events of an earlier one are dropped.
    int connection() const { return connection_.load(); }

    // Set on the first status text outside the six named ones after a
    // connection; cleared by "Not connected" and "Connection lost".
    bool alreadyConnectedState = false;
    // The wait between opening the port and polling (1 s; tests shorten it).
    std::chrono::milliseconds connectWait{1000};

private:
    QAbstractButton* button(const char* name) const;
    QLineEdit* lineEdit(const char* name) const;
    // Runs `work` on the GUI thread: at once when called there, else posted.
    void onGui(std::function<void()> work);
    // Posts `work` to the GUI thread; it runs only while `connection` is
    // still the current one.
    void postFor(int connection, std::function<void()> work);
    void lostConnection();
    void showState(const std::string& state, const std::string& tuple);
    void rememberPort();
    std::pair<std::string, std::string> portAndRate();
    void setStatus(const char* text);
    void setGuillotineButtons(bool forward);
    void guillotine(bool forward);
    bool checked(const char* name) const;
    double value(const char* name) const;
    // The four axis letters of gCodeLetters; with fewer, a console line says
    // that nothing is sent.
    std::optional<AxisLetters> axisLetters() const;
    void streamLogged(const std::string& text);

    QWidget* app;
    MessageQueue& queue;
    std::unique_ptr<Gerbil> grbl;

    std::atomic<int> connection_{0};
    // The port and rate as last shown, for connections made off the GUI thread.
    mutable std::mutex portMutex_;
    std::string port_;
    std::string rate_;
    std::mutex waitMutex_;
    std::condition_variable waitWake_;
    bool quitting_ = false;
};

} // namespace plumex
