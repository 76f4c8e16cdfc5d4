// The plots of the main window as the drawing functions see them: the seven
// plot widgets, the two profile name fields over the profile plots, and every
// curve and item drawn on them. The curves are made once (initPlotItems) and
// only refilled; a text or arrow member holds the one item now on its plot, or
// none, and is replaced on every redraw.
#pragma once

#include "plots/curve.hpp"
#include "plots/curve_arrow.hpp"
#include "plots/text_item.hpp"

#include <QPointer>

class MyPlotWidget;
class MyPlotWidgetLite;
class QLineEdit;
class QWidget;

namespace plumex {

struct PlotsWindow {
    // The widgets, owned by the form.
    MyPlotWidget* plotORoot = nullptr;
    MyPlotWidget* plotOTip = nullptr;
    MyPlotWidgetLite* plotTRoot = nullptr;
    MyPlotWidgetLite* plotTTip = nullptr;
    MyPlotWidgetLite* plotBlocSideViewRoot = nullptr;
    MyPlotWidgetLite* plotBlocSideViewTip = nullptr;
    MyPlotWidgetLite* plotCutView = nullptr;
    QLineEdit* rootProfileName = nullptr;
    QLineEdit* tipProfileName = nullptr;

    // Curves, owned by their plots. On each profile plot the three curves are
    // its data items 0, 1 and 2: profile, synchronisation markers, selection.
    Curve* linePlotORoot = nullptr;
    Curve* linePlotORootSynchro = nullptr;
    Curve* linePlotORootSelected = nullptr;
    Curve* linePlotOTip = nullptr;
    Curve* linePlotOTipSynchro = nullptr;
    Curve* linePlotOTipSelected = nullptr;
    Curve* linePlotTRoot = nullptr;
    Curve* linePlotTTip = nullptr;
    Curve* linePlotBlocSideViewRootBloc = nullptr;
    Curve* linePlotBlocSideViewRootProfile = nullptr;
    Curve* linePlotBlocSideViewRootWire = nullptr;
    Curve* pointWireRoot = nullptr;
    Curve* linePlotBlocSideViewTipBloc = nullptr;
    Curve* linePlotBlocSideViewTipProfile = nullptr;
    Curve* linePlotBlocSideViewTipWire = nullptr;
    Curve* pointWireTip = nullptr;

    // Texts and arrows replaced on every redraw.
    QPointer<TextItem> ptsListRootText;
    QPointer<TextItem> ptsListTipText;
    QPointer<TextItem> hTrailingRootText;
    QPointer<TextItem> hLeadingRootText;
    QPointer<TextItem> hTrailingTipText;
    QPointer<TextItem> hLeadingTipText;
    QPointer<TextItem> hMaxRootText;
    QPointer<TextItem> hMinRootText;
    QPointer<TextItem> hMaxTipText;
    QPointer<TextItem> hMinTipText;
    QPointer<CurveArrow> arrowORoot;
    QPointer<CurveArrow> arrowOTip;
    QPointer<CurveArrow> arrowRoot;
    QPointer<CurveArrow> arrowTip;
    QPointer<TextItem> marginTrailingRootText;
    QPointer<TextItem> marginTrailingTipText;
    QPointer<TextItem> marginLeadingRootText;
    QPointer<TextItem> marginLeadingTipText;
    QPointer<TextItem> blocToTableLeftText;
    QPointer<TextItem> blocToTableRightText;
    QPointer<TextItem> blocLXText;

    // The cut view: the two group boxes under it (owned by the form), whose
    // visibility follows the cut type, and the curves of its current set-up
    // (owned by the plot). A curve of an earlier set-up reads null once the
    // set-up has cleared the plot.
    QWidget* gbViewType = nullptr;
    QWidget* gbCutSpar = nullptr;
    QPointer<Curve> linePlotCutViewTable;
    QPointer<Curve> linePlotCutViewBloc;
    QPointer<Curve> linePlotCutViewLeading;
    QPointer<Curve> linePlotCutViewTrailing;
    QPointer<Curve> linePlotCutViewLeft;
    QPointer<Curve> linePlotCutViewRight;
    QPointer<Curve> linePlotCutViewBlocRoot;
    QPointer<Curve> linePlotCutViewRoot;
    QPointer<Curve> linePlotCutViewWireRoot;
    QPointer<Curve> linePlotCutViewBlocTip;
    QPointer<Curve> linePlotCutViewTip;
    QPointer<Curve> linePlotCutViewWireTip;
    QPointer<Curve> linePlotCutViewWireLeft;
    QPointer<Curve> linePlotCutViewWireRight;
    QPointer<Curve> pointWireLeft;
    QPointer<Curve> pointWireRight;
    QPointer<Curve> pointAxisLeft;
    QPointer<Curve> pointAxisRight;
    QPointer<Curve> linePlotCutViewSparRoot;
    QPointer<Curve> linePlotCutViewSparTip;
    QPointer<Curve> linePlotCutViewSparWireRoot;
    QPointer<Curve> linePlotCutViewSparWireTip;
    QPointer<Curve> linePlotCutViewSparFoam;
};

// Puts all seven plots in the application's mouse mode, gives the six result
// and profile plots their legend, ticks, grid, aspect lock and links, and
// makes the sixteen curves, in the order their drawing and legends follow.
// The plot widgets must be set; once per window.
void initPlotItems(PlotsWindow& plots);

} // namespace plumex
