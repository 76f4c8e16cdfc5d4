// The set-up of the main window's plots: mouse mode, legends, ticks, grids,
// aspect locks, links and the curves the drawing steps refill.
#include "plots/plots_window.hpp"

#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"

#include <initializer_list>

namespace plumex {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255, 255);
// The symbols of a selection: a translucent ring over whatever lies under it.
const QColor kSelectedFill(255, 255, 255, 100);
// The block outline's shade, down to just below the block's bottom.
const QColor kBlocFill(0, 0, 0, 50);
constexpr double kBlocFillLevel = -0.3;

void prepare(PlotWidget& plot, double major, double minor)
{
    PlotItem& item = plot.plotItem();
    item.addLegend();
    item.getAxis("bottom").setTickSpacing(major, minor);
    item.getAxis("left").setTickSpacing(major, minor);
    item.showGrid(true, true, 0.4);
}

Curve* addCurve(PlotWidget& plot, const CurveOptions& options) { return plot.plotItem().plot({}, {}, options); }

// A profile line with coloured dots of the given size; their outline is the
// curves' default light grey.
CurveOptions profileLine(const QString& name, const QColor& colour, double symbolSize)
{
    return {.name = name,
            .pen = makePen(colour),
            .symbol = Symbol::Circle,
            .symbolSize = symbolSize,
            .symbolBrush = QBrush(colour)};
}

// Symbols only: no line.
CurveOptions markers(double size, const QColor& outline, const QColor& fill)
{
    return {.pen = std::nullopt,
            .symbol = Symbol::Circle,
            .symbolSize = size,
            .symbolPen = makePen(outline, 0),
            .symbolBrush = QBrush(fill)};
}

CurveOptions line(const QString& name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine)
{
    return {.name = name, .pen = makePen(colour, 1, style)};
}

CurveOptions blocOutline()
{
    CurveOptions options = line(QStringLiteral("Bloc"), kBlack);
    options.fillLevel = kBlocFillLevel;
    options.fillBrush = QBrush(kBlocFill);
    return options;
}

// An editable profile plot: the profile, its synchronisation markers and the
// selection's rings, in that order (the editor finds them by position). The
// rings lie over the points they mark and only show: a click on a selected
// point reaches its mark or the profile below.
void makeProfileCurves(PlotWidget& plot, const QString& name, const QColor& colour, Curve*& profile, Curve*& synchro,
                       Curve*& selected)
{
    prepare(plot, 0.1, 0.01);
    profile = addCurve(plot, profileLine(name, colour, 6));
    CurveOptions markerOptions = markers(9, kBlack, kWhite);
    markerOptions.name = QStringLiteral("Synchro");
    synchro = addCurve(plot, markerOptions);
    CurveOptions ringOptions = markers(9, colour, kSelectedFill);
    ringOptions.takesClicks = false;
    selected = addCurve(plot, ringOptions);
}

// A block side view: block outline, placed profile, wire path and the wire's
// simulated position.
void makeSideViewCurves(PlotWidget& plot, const QString& name, const QColor& colour, Curve*& bloc, Curve*& profile,
                        Curve*& wire, Curve*& wirePoint)
{
    prepare(plot, 10, 1);
    bloc = addCurve(plot, blocOutline());
    profile = addCurve(plot, line(name, colour));
    wire = addCurve(plot, line(QStringLiteral("Wire"), colour, Qt::DashDotLine));
    wirePoint = addCurve(plot, markers(8, colour, kWhite));
}

} // namespace

void initPlotItems(PlotsWindow& p)
{
    for (PlotWidget* plot :
         std::initializer_list<PlotWidget*>{p.plotORoot, p.plotOTip, p.plotTRoot, p.plotTTip, p.plotBlocSideViewRoot,
                                            p.plotBlocSideViewTip, p.plotCutView})
        plot->getViewBox()->setMouseMode(ViewBox::MyMode);

    makeProfileCurves(*p.plotORoot, QStringLiteral("Root"), kRed, p.linePlotORoot, p.linePlotORootSynchro,
                      p.linePlotORootSelected);
    makeProfileCurves(*p.plotOTip, QStringLiteral("Tip"), kBlue, p.linePlotOTip, p.linePlotOTipSynchro,
                      p.linePlotOTipSelected);

    prepare(*p.plotTRoot, 10, 1);
    p.linePlotTRoot = addCurve(*p.plotTRoot, profileLine(QStringLiteral("Root"), kRed, 5));
    prepare(*p.plotTTip, 10, 1);
    p.linePlotTTip = addCurve(*p.plotTTip, profileLine(QStringLiteral("Tip"), kBlue, 5));

    makeSideViewCurves(*p.plotBlocSideViewRoot, QStringLiteral("Root"), kRed, p.linePlotBlocSideViewRootBloc,
                       p.linePlotBlocSideViewRootProfile, p.linePlotBlocSideViewRootWire, p.pointWireRoot);
    makeSideViewCurves(*p.plotBlocSideViewTip, QStringLiteral("Tip"), kBlue, p.linePlotBlocSideViewTipBloc,
                       p.linePlotBlocSideViewTipProfile, p.linePlotBlocSideViewTipWire, p.pointWireTip);

    for (PlotWidget* plot : std::initializer_list<PlotWidget*>{p.plotORoot, p.plotOTip, p.plotTRoot, p.plotTTip})
        plot->plotItem().setAspectLocked(true);
    p.plotTTip->plotItem().setXLink(*p.plotTRoot);
    p.plotTTip->plotItem().setYLink(*p.plotTRoot);
    p.plotBlocSideViewRoot->plotItem().setAspectLocked(true);
    p.plotBlocSideViewTip->plotItem().setAspectLocked(true);
    p.plotBlocSideViewTip->plotItem().setXLink(*p.plotBlocSideViewRoot);
    p.plotBlocSideViewTip->plotItem().setYLink(*p.plotBlocSideViewRoot);
    // Of each linked pair the root's view fits its data on every redraw and
    // the tip's shows the same range, until the user pans or zooms.
    p.plotTTip->getViewBox()->enableAutoRange(false, false);
    p.plotBlocSideViewTip->getViewBox()->enableAutoRange(false, false);

    // No text or arrow is on any plot yet.
    for (QPointer<TextItem>* text :
         {&p.ptsListRootText, &p.ptsListTipText, &p.hTrailingRootText, &p.hLeadingRootText, &p.hTrailingTipText,
          &p.hLeadingTipText, &p.hMaxRootText, &p.hMinRootText, &p.hMaxTipText, &p.hMinTipText})
        *text = nullptr;
    for (QPointer<CurveArrow>* arrow : {&p.arrowORoot, &p.arrowOTip, &p.arrowRoot, &p.arrowTip})
        *arrow = nullptr;
    for (QPointer<TextItem>* text :
         {&p.marginTrailingRootText, &p.marginTrailingTipText, &p.marginLeadingRootText, &p.marginLeadingTipText,
          &p.blocToTableLeftText, &p.blocToTableRightText, &p.blocLXText})
        *text = nullptr;
}

} // namespace plumex
