/*
 * Button operations run on the caller's thread and pass text to the engine, while engine events
 * come back through my_callback on a link thread. The two sides meet in the status field:
 * showState, setStatus and lostConnection write it, and updateBtnState reads it back to decide
 * which buttons work, so the text has to be written first. connection_ ties posted event work to
 * the connection it came from, and is raised before a link is opened or closed. portMutex_ guards
 * the cached port and rate, waitMutex_ the quitting flag. The guillotine and jog commands need
 * four axis letters before they build text to stream.
 */
#include "app/hot_wire_grbl.hpp"

#include "machine/console.hpp"
#include "machine/event_text.hpp"
#include "machine/stream_notices.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QThread>
#include <QWidget>

#include <array>

namespace plumex {

namespace {

// The buttons that need a connection (beside the cut and guillotine ones).
constexpr std::array kConnectionButtons{"pbDisconnect",  "pbReset",        "pbUnlock",       "pbHome",
                                        "pbSetPosition", "pbGoToPosition", "pbStartHeating", "pbStopHeating",
                                        "pbMoveUp",      "pbMoveBack",     "pbMoveForward",  "pbMoveDown"};

// The order matters: showState puts piece i of the reordered position into field i, so piece 0
// lands in grblXG and piece 5 in grblS.
constexpr std::array kReadouts{"grblXG", "grblYG", "grblXD", "grblYD", "grblF", "grblS"};

constexpr const char* kNoLetters = "The axis letters (gCodeLetters) need four characters: nothing sent";

} // namespace

Grbl::Grbl(QWidget* window, MessageQueue& queue) : app(window), queue(queue)
{
    // The handler captures this, so the engine must not outlive the members that my_callback uses.
    grbl = std::make_unique<Gerbil>([this](const std::string& e, const EventValues& d) { my_callback(e, d); });
    grbl->setup_logging();
    alreadyConnectedState = false;
    // Connections made on the command thread may not read widgets, so changes of either box are
    // copied into port_ and rate_ as they happen. The call after the loop takes in the texts
    // already there.
    for (const char* name : {"tComPort", "tBaudrate"})
        if (auto* combo = app->findChild<QComboBox*>(name))
            connect(combo, &QComboBox::currentTextChanged, this, [this] { rememberPort(); });
    rememberPort();
}

Grbl::~Grbl()
{
    // The link is closed while the members are still alive, since its threads can call my_callback
    // until they are joined.
    shutdown();
    grbl.reset();
}

QAbstractButton* Grbl::button(const char* name) const { return app->findChild<QAbstractButton*>(name); }

QLineEdit* Grbl::lineEdit(const char* name) const { return app->findChild<QLineEdit*>(name); }

// Unlike postFor, this has no connection check: work posted here runs even if another connection
// has begun meanwhile.
void Grbl::onGui(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Queued even when called on the GUI thread. The number is compared on delivery, not on posting:
// work posted for connection 3 is dropped if a disconnect has raised the counter to 4 by then.
void Grbl::postFor(int connection, std::function<void()> work)
{
    QMetaObject::invokeMethod(
        this,
        [this, connection, work = std::move(work)] {
            if (connection == connection_.load())
                work();
        },
        Qt::QueuedConnection);
}

void Grbl::rememberPort()
{
    auto* port = app->findChild<QComboBox*>("tComPort");
    auto* rate = app->findChild<QComboBox*>("tBaudrate");
    std::lock_guard lock(portMutex_);
    port_ = port ? port->currentText().toStdString() : std::string();
    rate_ = rate ? rate->currentText().toStdString() : std::string();
}

std::pair<std::string, std::string> Grbl::portAndRate()
{
    // On the GUI thread the boxes are read afresh; elsewhere the last cached texts serve.
    if (QThread::currentThread() == thread())
        rememberPort();
    std::lock_guard lock(portMutex_);
    return {port_, rate_};
}

void Grbl::setStatus(const char* text)
{
    if (QLineEdit* status = lineEdit("grblStatus"))
        status->setText(QString::fromLatin1(text));
}

// --- connection and commands -------------------------------------------------

void Grbl::connectToGrbl()
{
    const auto [port, rate] = portAndRate();
    {
        std::lock_guard lock(waitMutex_);
        if (quitting_)
            return;
    }
    // Raised before the port opens, so that events from the opening itself, such as a failure,
    // carry the new number and are not dropped.
    ++connection_;
    grbl->cnect(port, rate);
    {
        std::unique_lock lock(waitMutex_);
        // The predicate keeps a spurious wake-up from shortening the wait; shutdown is what ends
        // it early. A caller on the GUI thread is blocked for this time.
        waitWake_.wait_for(lock, connectWait, [this] { return quitting_; });
        if (quitting_) {
            // Closing the link can take time, so waitMutex_ is released first and shutdown is not
            // held up by it.
            lock.unlock();
            grbl->disconnect();
            return;
        }
    }
    grbl->poll_start();
}

void Grbl::disconnectToGrbl()
{
    // Raised before closing, so a state update already queued cannot overwrite "Not connected".
    ++connection_;
    grbl->disconnect();
    onGui([this] {
        setStatus("Not connected");
        updateBtnState();
    });
}

void Grbl::resetGrbl()
{
    consoleLine("we will do a reset of grbl");
    // The reset empties the controller: an "ok" still on its way must not
    // send it a line of the cancelled program. The next stream runs again.
    grbl->job_halt();
    grbl->abort();
}

void Grbl::unlockGrbl() { grbl->killalarm(); }

void Grbl::homeGrbl() { grbl->homing(); }

// In Grbl, G28.1 stores the present position, and the plain G28 of goToPosGrbl travels back to the
// stored one.
void Grbl::setPosGrbl() { grbl->send_immediately("G28.1"); }

void Grbl::goToPosGrbl() { grbl->send_immediately("G28"); }

void Grbl::stream(const std::string& lines) { grbl->stream(lines); }

void Grbl::shutdown()
{
    {
        std::lock_guard lock(waitMutex_);
        // Set under the mutex, so a connection about to wait cannot check the flag, miss the
        // notification and then sleep the full time. Nothing here clears it again, and a second
        // call, as from the destructor after the window's own, does no more than repeat the close.
        quitting_ = true;
    }
    waitWake_.notify_all();
    ++connection_;
    if (grbl)
        grbl->disconnect();
}

// --- events --------------------------------------------------------------------

void Grbl::my_callback(const std::string& eventstring, const EventValues& data)
{
    consoleLine(callbackLine(eventstring, data));
    // Why a stream stopped or was refused reaches the pane too, not only the
    // console log.
    if (std::optional<std::string> notice = streamStopNotice(eventstring, data))
        queue.put(std::move(*notice));
    // Read once, when the event arrives, so that the work posted below belongs to the connection
    // current at that moment.
    const int connection = connection_.load();
    if (eventstring == "on_stateupdate") {
        // The first text is the state and the second the position tuple; a missing one becomes an
        // empty string.
        const std::vector<std::string> texts = eventValueTexts(data);
        std::string state = texts.empty() ? std::string() : texts[0];
        std::string tuple = texts.size() > 1 ? texts[1] : std::string();
        postFor(connection, [this, state = std::move(state), tuple = std::move(tuple)] {
            // Once disconnected, the status stays what the disconnect wrote.
            if (grbl->is_connected())
                showState(state, tuple);
        });
    } else if (eventstring == "on_msg") {
        queue.put(joinTexts(eventValueTexts(data), "\n"));
    } else if (eventstring == "on_log") {
        // A log text containing "Error", in exactly this case, counts as a lost link. The closing
        // is posted because the link thread that raised the event cannot join itself.
        if (joinTexts(eventValueTexts(data), ", ").find("Error") != std::string::npos)
            postFor(connection, [this] { lostConnection(); });
    }
}

void Grbl::showState(const std::string& state, const std::string& tuple)
{
    if (QLineEdit* status = lineEdit("grblStatus"))
        status->setText(QString::fromStdString(state));
    // Must follow the status write, because the button states are worked out from that field's
    // text.
    updateBtnState();
    QLineEdit* letters = lineEdit("gCodeLetters");
    const std::vector<std::string> pieces =
        readoutsByLetters(readoutTexts(tuple), letters ? letters->text().toStdString() : std::string());
    // Stops at the shorter of the two lists, so a short position leaves the remaining fields with
    // their earlier values.
    for (std::size_t i = 0; i < kReadouts.size() && i < pieces.size(); ++i)
        if (QLineEdit* field = lineEdit(kReadouts[i]))
            field->setText(QString::fromStdString(pieces[i]));
}

void Grbl::lostConnection()
{
    setStatus("Connection lost");
    // Several error lines may be queued for one connection. The first to run raises the number, so
    // the others are dropped and the link is closed once.
    ++connection_;
    grbl->disconnect();
    updateBtnState();
}

// --- button states ---------------------------------------------------------------

void Grbl::updateBtnState()
{
    // Widgets may be touched on the GUI thread alone, so a call from the command thread posts
    // itself there and returns before the buttons change.
    if (QThread::currentThread() != thread()) {
        onGui([this] { updateBtnState(); });
        return;
    }
    const auto enable = [this](const char* name, bool on) {
        if (QAbstractButton* b = button(name))
            b->setEnabled(on);
    };
    QLineEdit* statusField = lineEdit("grblStatus");
    const QString status = statusField ? statusField->text() : QString();
    // A status other than the two disconnected texts counts as connected.
    bool state = true;
    if (status == QLatin1String("Not connected") || status == QLatin1String("Connection lost")) {
        state = false;
        enable("pbMoveGuillotineForward", false);
        enable("pbMoveGuillotineBack", false);
        enable("pbMoveCancel", false);
        alreadyConnectedState = false;
    } else if (status == QLatin1String("Run") || status == QLatin1String("run")) {
        enable("pbCut", false);
        enable("pbCutCancel", true);
    } else if (status == QLatin1String("Idle") || status == QLatin1String("idle")) {
        enable("pbCut", true);
        enable("pbCutCancel", false);
    } else if (!alreadyConnectedState) {
        // With the flag clear, a first "Alarm" enables the cut and sets the flag; a second "Alarm"
        // then takes the last branch, which disables the cut and enables its cancel. "Run" and
        // "Idle" leave the flag as it is.
        consoleLine("Cut enabled");
        enable("pbMoveGuillotineForward", true);
        enable("pbCut", true);
        enable("pbCutCancel", false);
        alreadyConnectedState = true;
    } else {
        enable("pbCut", false);
        enable("pbCutCancel", true);
    }
    const bool oppositeState = !state;
    enable("pbConnect", oppositeState);
    for (const char* name : kConnectionButtons)
        enable(name, state);
}

// --- guillotine, heating, jogs ------------------------------------------------------

bool Grbl::checked(const char* name) const
{
    // A missing button reads as unchecked, so the callers' choices fall through to their last
    // case.
    QAbstractButton* b = button(name);
    return b && b->isChecked();
}

double Grbl::value(const char* name) const
{
    auto* box = app->findChild<QDoubleSpinBox*>(name);
    return box ? box->value() : 0.0;
}

std::optional<AxisLetters> Grbl::axisLetters() const
{
    QLineEdit* field = lineEdit("gCodeLetters");
    const auto letters = AxisLetters::from(field ? field->text().toStdString() : std::string());
    if (!letters)
        consoleLine(kNoLetters);
    return letters;
}

std::optional<GuillotineSettings> Grbl::guillotineSettings() const
{
    const auto letters = axisLetters();
    if (!letters)
        return std::nullopt;
    GuillotineSettings s;
    s.letters = *letters;
    // With neither the vertical nor the horizontal button checked, the cut is inclined; likewise
    // the heat below ends at none.
    s.trajectory = checked("rbGuillotineVertical") ? GuillotineTrajectory::vertical
        : checked("rbGuillotineHorizontal")        ? GuillotineTrajectory::horizontal
                                                   : GuillotineTrajectory::inclined;
    s.vDist = value("gVDist");
    s.hDist = value("gHDist");
    s.heat = checked("rbGuillotineBoth")  ? GuillotineHeat::both
        : checked("rbGuillotineForward")  ? GuillotineHeat::forwardOnly
        : checked("rbGuillotineBackward") ? GuillotineHeat::backwardOnly
                                          : GuillotineHeat::none;
    s.heating = value("gHeating");
    s.cuttingSpeed = value("gCuttingSpeed");
    s.preHeat = value("tPreHeat");
    s.postHeat = value("tPostHeat");
    return s;
}

std::string Grbl::calculateMove(int factor) const
{
    const auto s = guillotineSettings();
    // The qualifier is needed: without it the name would find this member instead of the free
    // function. Missing letters give an empty string.
    return s ? plumex::calculateMove(*s, factor) : std::string();
}

// Forward and back alternate: after a forward move, back and cancel are enabled and forward is
// not; after a backward move it is the reverse.
void Grbl::setGuillotineButtons(bool forward)
{
    if (QAbstractButton* b = button("pbMoveGuillotineForward"))
        b->setEnabled(!forward);
    if (QAbstractButton* b = button("pbMoveGuillotineBack"))
        b->setEnabled(forward);
    if (QAbstractButton* b = button("pbMoveCancel"))
        b->setEnabled(forward);
}

void Grbl::streamLogged(const std::string& text)
{
    consoleLine(text);
    stream(text);
}

void Grbl::guillotine(bool forward)
{
    // Fewer than four axis letters: nothing is sent and the buttons stay.
    const auto s = guillotineSettings();
    if (!s)
        return;
    // The buttons switch as the text is handed over, without waiting for the machine to finish the
    // move.
    setGuillotineButtons(forward);
    streamLogged(guillotineText(*s, forward));
}

void Grbl::goForward() { guillotine(true); }

void Grbl::goBackward() { guillotine(false); }

// Heating needs no axis letters, so it works with gCodeLetters blank, and its text goes out
// without a console line.
void Grbl::startHeating() { stream(startHeatingText(value("gHeating"))); }

void Grbl::stopHeating() { stream(stopHeatingText()); }

void Grbl::moveUp() { move("Up"); }

void Grbl::moveDown() { move("Down"); }

void Grbl::moveForward() { move("Forward"); }

void Grbl::moveBack() { move("Back"); }

void Grbl::move(std::string_view dir)
{
    const auto letters = axisLetters();
    if (!letters)
        return;
    // With neither side's button checked, both columns move.
    const JogColumns columns = checked("rbMoveLeftAxis") ? JogColumns::left
        : checked("rbMoveRightAxis")                     ? JogColumns::right
                                                         : JogColumns::both;
    streamLogged(jogText(*letters, columns, value("gMoveDist"), dir));
}

} // namespace plumex
