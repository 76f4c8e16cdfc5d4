// The recalculation handlers of the main window: every change of a profile or
// a field reaches the calculation core and the views through these.
#include "app/command_editors.hpp"
#include "app/main_window.hpp"
#include "app/port_watcher.hpp"
#include "gcode/spar_cut.hpp"
#include "gcode/wire_path.hpp"
#include "shaping/block_placement.hpp"
#include "shaping/transform.hpp"

#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>

#include <algorithm>
#include <exception>

namespace plumex {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// While `follow` is ticked, a speed and heat pair shows the foam's values
// and cannot be edited; otherwise it keeps its own values.
void followFoam(QCheckBox& follow, QDoubleSpinBox& speed, QDoubleSpinBox& heat, double foamSpeed, double foamHeat)
{
    if (follow.isChecked()) {
        speed.setValue(foamSpeed);
        heat.setValue(foamHeat);
        heat.setEnabled(false);
        speed.setEnabled(false);
    } else {
        heat.setEnabled(true);
        speed.setEnabled(true);
    }
}

} // namespace

void MainWindow::addAutoCompleter() { installCommandEditors(extraCutCmds, *sparCommand); }

bool MainWindow::runHandler(std::string_view name, const std::function<void()>& handler, bool recalculation)
{
    handlerChain_.push_back(name);
    std::string failure;
    try {
        handler();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown failure";
    }
    std::string chain;
    for (std::string_view link : handlerChain_)
        chain += (chain.empty() ? "" : " > ") + std::string(link);
    handlerChain_.pop_back();
    if (failure.empty())
        return true;
    logErrorLine("Handler " + chain + " failed: " + failure);
    if (recalculation) {
        // No program of earlier values stays saveable or cuttable while the
        // form shows new ones.
        core_->data.gcode.clear();
        core_->data.sparGcode.clear();
        cutMsg->setTextColor(kRed);
        cutMsg->setPlainText(QStringLiteral("Calculation failed: ") + QString::fromStdString(failure));
    }
    return false;
}

void MainWindow::calculateAndDrawAll()
{
    step("calculateAndDrawAll");
    if (files_.skipChanges || !completeSynchroCodes(core_->data))
        return;
    writeSynchroMessage();
    drawOProfiles();
    fnTransform();
}

void MainWindow::writeSynchroMessage()
{
    const WingData& d = core_->data;
    synchroMsg->setTextColor(kBlack);
    synchroMsg->clear();
    synchroMsg->append(QStringLiteral("At root : %1 points").arg(d.oRootSynchroCount));
    synchroMsg->append(QStringLiteral("At tip   : %1 points").arg(d.oTipSynchroCount));
    if (d.oRootSynchroCount != d.oTipSynchroCount) {
        synchroMsg->setTextColor(kRed);
        synchroMsg->append(QStringLiteral("Number of points must be equal between root and tip"));
    } else {
        synchroMsg->setTextColor(kGreen);
        synchroMsg->append(QStringLiteral("Synchro root / tip OK"));
    }
}

void MainWindow::fnTransform()
{
    step("fnTransform");
    if (files_.skipChanges)
        return;
    refinePointsNbr->setEnabled(cbRefinePoints->isChecked());
    refinePointsRepartition->setEnabled(cbRefinePoints->isChecked());
    reducePointsCriteria->setEnabled(cbReducePoints->isChecked());
    // A field written by an import runs this on profiles whose codes were
    // just emptied or replaced: they get the codes the full recalculation
    // gives them (otherwise this changes nothing).
    completeSynchroCodes(core_->data);
    applyTransform(*core_);
    drawTProfiles();
    runBloc(true);
}

void MainWindow::fnBloc() { runBloc(false); }

void MainWindow::runBloc(bool transformed)
{
    step("fnBloc");
    if (files_.skipChanges)
        return;
    if (cbRotDelta->isChecked())
        fTrailing->setValue(0.0);
    blocToTableLeft->setEnabled(rbTableToBlockLeft->isChecked());
    blocToTableRight->setEnabled(rbTableToBlockRight->isChecked());
    // Each write below that changes a value runs this handler again, nested,
    // through the field's own signal.
    mSpeedHalf->setValue(mSpeedNorm->value() / 2.0);
    followFoam(*vUseFoamParam, *vCut, *vHeat, mSpeedNorm->value(), mHeatSpNorm->value());
    followFoam(*gUseFoamParam, *gCuttingSpeed, *gHeating, mSpeedNorm->value(), mHeatSpNorm->value());
    completeSynchroCodes(core_->data); // as in fnTransform
    // Straight from fnTransform the profiles are transformed already, from
    // the inputs they still have: the writes above reach only this handler,
    // whose nested runs transform the same profiles again.
    if (!transformed)
        applyTransform(*core_);
    setProfilesInBloc(*core_);
    calculateWireProfil(*core_);
    calculateSparSlot(*core_);
    drawBlocSideView();
    drawCutView();
    if (is3DViewShown())
        fill3DView();
    dataChanged = true;
}

void MainWindow::fnSpar()
{
    step("fnSpar");
    calculateSparSlot(*core_);
    drawCutView();
}

void MainWindow::setupCutViewAndRedraw()
{
    step("setupCutViewAndRedraw");
    cutViewToclear = true;
    drawCutView();
    pbSimuWing->setEnabled(rbRootTipView->isChecked());
}

void MainWindow::openDialog3DView()
{
    step("openDialog3DView");
    fill3DView();
    show3DView();
}

void MainWindow::toogleRefinepoints()
{
    step("toogleRefinepoints");
    cbReducePoints->setEnabled(!cbRefinePoints->isChecked());
    fnTransform();
}

void MainWindow::toogleReducepoints()
{
    step("toogleReducepoints");
    cbRefinePoints->setEnabled(!cbReducePoints->isChecked());
    fnTransform();
}

void MainWindow::renameProfiles()
{
    step("renameProfiles");
    core_->data.nameRoot = rootProfileName->text().toStdString();
    core_->data.nameTip = tipProfileName->text().toStdString();
}

} // namespace plumex
