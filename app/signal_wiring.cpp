/*
 * Connects the form's widgets to the main window's handlers from one table. createAllQtSignals
 * walks the rows, finds each sender by name, wraps the row's handler in a lambda and passes both
 * to join, which tests the widget's class at run time and picks the matching Qt signal. When the
 * signal fires, the lambda goes through runHandler, which is also told whether the handler is one
 * that recalculates. A name or signal that does not fit throws while the wiring is made, instead
 * of leaving a control that does nothing.
 */
#include "app/signal_wiring.hpp"

#include "app/main_window.hpp"
#include "app/widget_fields.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <stdexcept>
#include <string>

namespace plumex {

namespace {

using M = MainWindow;
using S = Signal;

// Handlers that recalculate: a failure in them withdraws the programs.
bool recalculates(void (MainWindow::*run)())
{
    // Handlers are told apart by their member pointers, not by the text name in the table. fnBloc
    // gives true, saveGcode gives false; a new handler that recalculates has to be added here, or
    // runHandler receives false for it.
    return run == &M::fnBloc || run == &M::fnTransform || run == &M::fnSpar || run == &M::toogleRefinepoints
        || run == &M::toogleReducepoints || run == &M::calculateAndDrawAll;
}

[[noreturn]] void noSuchSignal(QObject* sender)
{
    // A logic_error, because the table and the form disagree, which no user input can cause. The
    // sender must not be null, as its name goes into the message.
    throw std::logic_error("the wiring names a signal that " + sender->objectName().toStdString() + " has not");
}

// Joins `signal` of `sender` to `slot`, dropping whatever the signal carries.
template <class Slot>
void join(QObject* sender, Signal signal, MainWindow* window, Slot slot)
{
    // Each cast gives null for a widget of another class, so the branches below go by what the
    // widget really is. QDoubleSpinBox and QSpinBox are siblings, neither derived from the other,
    // so at most one of `real` and `whole` is set.
    auto* button = qobject_cast<QAbstractButton*>(sender);
    auto* group = qobject_cast<QGroupBox*>(sender);
    auto* real = qobject_cast<QDoubleSpinBox*>(sender);
    auto* whole = qobject_cast<QSpinBox*>(sender);
    auto* line = qobject_cast<QLineEdit*>(sender);
    // The slot takes no arguments, and Qt lets a callable accept fewer than the signal carries, so
    // the bool, number or text is dropped by connect itself. `window` is the context object of
    // each connection: when it is destroyed the connections go with it, and the captured `this` is
    // not called afterwards.
    switch (signal) {
    case S::clicked:
        // noSuchSignal does not return, so the connect below is reached only with a button.
        if (!button)
            noSuchSignal(sender);
        // setChecked does not emit clicked, so code that sets cbScaleProfiles does not run its
        // handler, whereas a box wired to toggled reacts to code and user alike.
        QObject::connect(button, &QAbstractButton::clicked, window, slot);
        return;
    case S::toggled:
        // A group box is no QAbstractButton and has a toggled signal of its own. The signal fires
        // for going off as well as on: when two radio buttons of one exclusive group share a
        // handler, a switch between them runs it twice.
        if (button)
            QObject::connect(button, &QAbstractButton::toggled, window, slot);
        else if (group)
            QObject::connect(group, &QGroupBox::toggled, window, slot);
        else
            noSuchSignal(sender);
        return;
    case S::stateChanged:
        // stateChanged belongs to QCheckBox and not to the button base class, so `button` cannot
        // serve here.
        if (auto* box = qobject_cast<QCheckBox*>(sender))
            QObject::connect(box, &QCheckBox::stateChanged, window, slot);
        else
            noSuchSignal(sender);
        return;
    case S::valueChanged:
        // qOverload picks the numeric signal by its parameter type; where Qt also declares a
        // valueChanged that carries text, the bare name would be ambiguous. Testing both classes
        // lets one row mix decimal and whole-number fields.
        if (real)
            QObject::connect(real, qOverload<double>(&QDoubleSpinBox::valueChanged), window, slot);
        else if (whole)
            QObject::connect(whole, qOverload<int>(&QSpinBox::valueChanged), window, slot);
        else
            noSuchSignal(sender);
        return;
    case S::currentIndexChanged:
        if (auto* combo = qobject_cast<QComboBox*>(sender))
            QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), window, slot);
        else
            noSuchSignal(sender);
        return;
    case S::textChanged:
        // These classes share no base that declares textChanged, so each needs its own connect.
        // The signal follows every edit, so typing a five-letter word into a line edit runs the
        // handler five times, and a change of text made by code runs it too.
        if (line)
            QObject::connect(line, &QLineEdit::textChanged, window, slot);
        else if (auto* editor = qobject_cast<QPlainTextEdit*>(sender))
            QObject::connect(editor, &QPlainTextEdit::textChanged, window, slot);
        else if (real)
            QObject::connect(real, &QDoubleSpinBox::textChanged, window, slot);
        else
            noSuchSignal(sender);
        return;
    case S::editingFinished:
        // Emitted on Return or when the field loses the focus, not for each key and not by
        // setText, so renameProfiles sees a finished name.
        if (!line)
            noSuchSignal(sender);
        QObject::connect(line, &QLineEdit::editingFinished, window, slot);
        return;
    }
}

} // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// and the names in it, which view string literals, stay valid for the connections. The handler
// stands in each row twice, as text and as pointer, and the two must be kept in step: the text is
// what runHandler is given, the pointer is what is called.
const std::vector<Wiring>& signalWiring()
{
    // clang-format off
    static const std::vector<Wiring> table{
        {{"cbScaleProfiles"}, S::clicked, "scaleOProfiles", &M::scaleOProfiles},
        {{"cbLanguage"}, S::currentIndexChanged, "changeLanguage", &M::changeLanguage},
        {{"rootProfileName"}, S::editingFinished, "renameProfiles", &M::renameProfiles},
        {{"tipProfileName"}, S::editingFinished, "renameProfiles", &M::renameProfiles},
        {{"pbUploadProject"}, S::clicked, "uploadProject", &M::uploadProject},
        {{"pbSaveProject"}, S::clicked, "saveProject", &M::saveProject},
        {{"pbSelectRootProfile"}, S::clicked, "uploadRoot", &M::uploadRoot},
        {{"pbSelectTipProfile"}, S::clicked, "uploadTip", &M::uploadTip},
        {{"pbUploadMaterial"}, S::clicked, "uploadMaterial", &M::uploadMaterial},
        {{"pbSaveMaterial"}, S::clicked, "saveMaterial", &M::saveMaterial},
        {{"pbUploadTable"}, S::clicked, "uploadMachine", &M::uploadMachine},
        {{"pbSaveTable"}, S::clicked, "saveMachine", &M::saveMachine},
        {{"pbUploadComplexes"}, S::clicked, "uploadComplexes", &M::uploadComplexes},
        {{"cRoot", "thicknessRoot", "incidenceRoot", "TEthicknessRoot"}, S::valueChanged, "fnTransform", &M::fnTransform},
        {{"vInvertRoot"}, S::toggled, "fnTransform", &M::fnTransform},
        {{"cTip", "thicknessTip", "incidenceTip", "TEthicknessTip"}, S::valueChanged, "fnTransform", &M::fnTransform},
        {{"vInvertTip", "cbShowPoints"}, S::toggled, "fnTransform", &M::fnTransform},
        {{"cbRefinePoints"}, S::toggled, "toogleRefinepoints", &M::toogleRefinepoints},
        {{"refinePointsNbr", "refinePointsRepartition"}, S::valueChanged, "fnTransform", &M::fnTransform},
        {{"cbReducePoints"}, S::toggled, "toogleReducepoints", &M::toogleReducepoints},
        {{"reducePointsCriteria", "covering"}, S::valueChanged, "fnTransform", &M::fnTransform},
        {{"extraCutCmds"}, S::textChanged, "fnBloc", &M::fnBloc},
        {{"cbRotDelta", "cbCutBoth", "rbRightWing", "rbLeftWing"}, S::toggled, "fnBloc", &M::fnBloc},
        {{"blocLX", "fLeading", "mLeadingRoot", "mLeadingTip", "mTrailingRoot", "mTrailingTip"}, S::valueChanged,
         "fnBloc", &M::fnBloc},
        {{"rbTableToBlockLeft", "rbTableToBlockRight"}, S::toggled, "fnBloc", &M::fnBloc},
        {{"blocToTableLeft", "blocToTableRight", "blocToTableTrailingRoot", "blocHZ", "hOffset", "hProfileRoot",
          "hProfileTip"}, S::valueChanged, "fnBloc", &M::fnBloc},
        {{"cbAlignProfiles"}, S::currentIndexChanged, "fnBloc", &M::fnBloc},
        {{"cbShowWire"}, S::toggled, "fnTransform", &M::fnTransform},
        {{"mSpeedNorm", "mSpeedHalf", "mSpeedMax", "mSpeedMin", "mHeatSpNorm", "mRadSpNorm", "mRadSpHalf", "vCut",
          "vHeat"}, S::valueChanged, "fnBloc", &M::fnBloc, true},
        {{"vUseFoamParam"}, S::stateChanged, "fnBloc", &M::fnBloc, true},
        {{"gCuttingSpeed", "gHeating"}, S::valueChanged, "fnBloc", &M::fnBloc, true},
        {{"gUseFoamParam"}, S::stateChanged, "fnBloc", &M::fnBloc, true},
        {{"angleInRoot", "angleInTip", "angleOutRoot", "angleOutTip"}, S::valueChanged, "fnBloc", &M::fnBloc},
        {{"gbExtraCutCmdsActive"}, S::toggled, "fnBloc", &M::fnBloc},
        {{"tableYY", "tableYG", "tableYD", "MaxDiag", "cMaxY", "cMaxZ", "vMaxY", "vMaxZ", "tHeatingMax", "tSvalueMin",
          "tSvalueMax", "tPreHeat", "tPostHeat"}, S::valueChanged, "fnBloc", &M::fnBloc, true},
        {{"gCodeStart1", "gCodeStart2", "gCodeStart3", "gCodeStart4", "gCodeEnd1", "gCodeEnd2", "gCodeEnd3",
          "gCodeEnd4", "gCodeLetters"}, S::textChanged, "fnBloc", &M::fnBloc, true},
        {{"pbRefreshComList"}, S::clicked, "refreshComList", &M::refreshComList},
        {{"pbConnect"}, S::clicked, "connectToGrbl", &M::connectToGrbl},
        {{"pbDisconnect"}, S::clicked, "disconnectToGrbl", &M::disconnectToGrbl},
        {{"pbMoveGuillotineForward"}, S::clicked, "goForward", &M::goForward},
        {{"pbMoveGuillotineBack"}, S::clicked, "goBackward", &M::goBackward},
        {{"pbReset"}, S::clicked, "resetGrbl", &M::resetGrbl},
        {{"pbUnlock"}, S::clicked, "unlockGrbl", &M::unlockGrbl},
        {{"pbHome"}, S::clicked, "homeGrbl", &M::homeGrbl},
        {{"pbSetPosition"}, S::clicked, "setPosGrbl", &M::setPosGrbl},
        {{"pbGoToPosition"}, S::clicked, "goToPosGrbl", &M::goToPosGrbl},
        {{"pbStartHeating"}, S::clicked, "startHeating", &M::startHeating},
        {{"pbStopHeating"}, S::clicked, "stopHeating", &M::stopHeating},
        {{"pbMoveUp"}, S::clicked, "moveUp", &M::moveUp},
        {{"pbMoveBack"}, S::clicked, "moveBack", &M::moveBack},
        {{"pbMoveForward"}, S::clicked, "moveForward", &M::moveForward},
        {{"pbMoveDown"}, S::clicked, "moveDown", &M::moveDown},
        {{"pbCut"}, S::clicked, "cut", &M::cut},
        {{"pbCutCancel"}, S::clicked, "resetGrbl", &M::resetGrbl},
        // The guillotine's cancel stops a move as the cut's cancel does.
        {{"pbMoveCancel"}, S::clicked, "resetGrbl", &M::resetGrbl},
        {{"pbSaveGcode"}, S::clicked, "saveGcode", &M::saveGcode},
        {{"cbCutType"}, S::currentIndexChanged, "setupCutViewAndRedraw", &M::setupCutViewAndRedraw},
        {{"rbTopView", "rbFrontView", "rbRootView", "rbTipView", "rbRootTipView"}, S::toggled,
         "setupCutViewAndRedraw", &M::setupCutViewAndRedraw},
        {{"sparCommand"}, S::textChanged, "fnSpar", &M::fnSpar},
        {{"pbSimuWire"}, S::textChanged, "runSimulationBlock", &M::runSimulationBlock},
        {{"pbSimuWing"}, S::textChanged, "runSimulationWing", &M::runSimulationWing},
        {{"pbDialog3DView"}, S::clicked, "openDialog3DView", &M::openDialog3DView},
    };
    // clang-format on
    return table;
}

// Run this once per window, after fields_ is filled. Qt does not merge equal connections of this
// kind, so a second call would make every handler run twice per signal.
void MainWindow::createAllQtSignals()
{
    for (const Wiring& row : signalWiring()) {
        for (std::string_view name : row.senders) {
            // The lambda outlives the loop, so the handler's name and pointer are copied into it
            // instead of referring to `row`. For a change of blocLX, runHandler gets "fnBloc", a
            // callable that runs this->fnBloc(), and true.
            auto slot = [this, handler = row.handler, run = row.run] {
                runHandler(
                    handler, [this, run] { (this->*run)(); }, recalculates(run));
            };
            // An unknown name throws std::out_of_range in widget(), an unfitting signal
            // std::logic_error in join. Either one ends the wiring here, with the senders before
            // it already connected.
            join(fields_->widget(name), row.signal, this, slot);
        }
    }
    // Qt runs the slots of a signal in the order they were connected, so a connection made here on
    // a signal the table also uses runs after the table's handler.
    connectProfilePlots();
}

} // namespace plumex
