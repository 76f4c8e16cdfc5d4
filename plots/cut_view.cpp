/*
 * Builds and redraws the curves of the cut view in two separate steps. setupCutView empties the
 * plot and makes pointless curves for the selected view, storing them in the window's pointers;
 * the drawing step then gives those curves their points. Both steps choose the view from the same
 * form fields, so a changed choice needs a set-up before the next drawing. drawCutView keeps that
 * order through a flag that its caller owns.
 */
#include "plots/cut_view.hpp"

#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/side_views.hpp"
#include "plots/top_front_views.hpp"
#include "plots/view_items.hpp"

#include <QWidget>

namespace plumex {

namespace {

using namespace view_colours;

// The shade of the table and of a block: a strip or an outline filled down
// to just below its lowest line.
constexpr double kFillLevel = -0.3;
// An alpha of 50 out of 255 is about a fifth opaque, so what lies under the fill still shows
// through.
const QColor kTableFill(0, 255, 0, 50);
const QColor kBlocFill(0, 0, 0, 50);

CurveOptions line(const QString& name, const QColor& colour, double width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    return {.name = name, .pen = makePen(colour, width, style)};
}

CurveOptions filled(const QString& name, const QColor& colour, const QColor& fill)
{
    CurveOptions options = line(name, colour);
    options.fillLevel = kFillLevel;
    options.fillBrush = QBrush(fill);
    return options;
}

// A simulation marker: a white circle with a one-pixel outline, no line.
CurveOptions marker(const QColor& outline)
{
    return {.pen = std::nullopt,
            .symbol = Symbol::Circle,
            .symbolSize = 10,
            .symbolPen = makePen(outline, 0),
            .symbolBrush = QBrush(kWhite)};
}

// The curve starts without points; the caller stores the returned pointer in the window, where the
// drawing step finds it.
Curve* add(PlotItem& plot, const CurveOptions& options) { return plot.plot({}, {}, options); }

CurveOptions table() { return filled(QStringLiteral("Table"), kGreen, kTableFill); }

CurveOptions axis(const QString& name) { return line(name, kBlack, 2, Qt::DotLine); }

// Renews only the six pointers assigned here. Those of the other views, such as the root and tip
// profiles, are not renewed, so drawing the top view must not rely on them.
void makeTopView(PlotsWindow& p, PlotItem& plot)
{
    p.linePlotCutViewTable = add(plot, table());
    p.linePlotCutViewBloc = add(plot, filled(QStringLiteral("Bloc"), kBlack, kBlocFill));
    p.linePlotCutViewLeading = add(plot, line(QStringLiteral("Leading"), kBlack, 1, Qt::DashLine));
    p.linePlotCutViewTrailing = add(plot, line(QStringLiteral("Trailing"), kBlack, 1, Qt::DashDotLine));
    p.linePlotCutViewLeft = add(plot, axis(QStringLiteral("Left axis")));
    p.linePlotCutViewRight = add(plot, axis(QStringLiteral("Right axis")));
}

void makeFrontView(PlotsWindow& p, PlotItem& plot)
{
    p.linePlotCutViewTable = add(plot, table());
    p.linePlotCutViewBloc = add(plot, filled(QStringLiteral("Bloc"), kBlack, kBlocFill));
    p.linePlotCutViewLeft = add(plot, axis(QStringLiteral("Left axis")));
    p.linePlotCutViewRight = add(plot, axis(QStringLiteral("Right axis")));
}

// The root and tip groups are independent, so one face can be shown alone. The tool paths and
// their four markers are asked for only together with both faces.
void makeSideViews(PlotsWindow& p, PlotItem& plot, bool root, bool tip, bool toolPaths)
{
    p.linePlotCutViewTable = add(plot, table());
    // A side view has a single vertical axis and reuses the left axis pointer for it;
    // linePlotCutViewRight is not made here.
    p.linePlotCutViewLeft = add(plot, axis(QStringLiteral("Vertical axis")));
    if (root) {
        p.linePlotCutViewBlocRoot = add(plot, filled(QStringLiteral("Root bloc"), kRed, kBlocFill));
        p.linePlotCutViewRoot = add(plot, line(QStringLiteral("Root profile"), kRed));
        p.linePlotCutViewWireRoot = add(plot, line(QStringLiteral("Root wire"), kRed, 1, Qt::DashDotLine));
    }
    if (tip) {
        p.linePlotCutViewBlocTip = add(plot, filled(QStringLiteral("Tip bloc"), kBlue, kBlocFill));
        p.linePlotCutViewTip = add(plot, line(QStringLiteral("Tip profile"), kBlue));
        p.linePlotCutViewWireTip = add(plot, line(QStringLiteral("Tip wire"), kBlue, 1, Qt::DashDotLine));
    }
    if (toolPaths) {
        p.linePlotCutViewWireLeft = add(plot, line(QStringLiteral("Left axis toolpath"), kGreen, 1, Qt::DashLine));
        p.linePlotCutViewWireRight = add(plot, line(QStringLiteral("Right axis toolpath"), kMagenta, 1, Qt::DashLine));
        // Outline colours tie the markers to the lines: the wire markers take the red and blue of
        // root and tip, the axis markers the green and magenta of the axis tool paths.
        p.pointWireLeft = add(plot, marker(kRed));
        p.pointWireRight = add(plot, marker(kBlue));
        p.pointAxisLeft = add(plot, marker(kGreen));
        p.pointAxisRight = add(plot, marker(kMagenta));
    }
}

void makeSparView(PlotsWindow& p, PlotItem& plot)
{
    p.linePlotCutViewSparRoot = add(plot, line(QStringLiteral("Spar root"), kRed));
    p.linePlotCutViewSparTip = add(plot, line(QStringLiteral("Spar Tip"), kBlue));
    p.linePlotCutViewSparWireRoot = add(plot, line(QStringLiteral("Wire root"), kRed, 2, Qt::DotLine));
    p.linePlotCutViewSparWireTip = add(plot, line(QStringLiteral("Wire tip"), kBlue, 2, Qt::DotLine));
    p.linePlotCutViewSparFoam = add(plot, line(QStringLiteral("Foam level"), kBlack, 2, Qt::SolidLine));
}

// Both grid lines shown; their pens (and so their opacity) stay as they are.
void showGrid(PlotWidget& plot)
{
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->grid()->setVisible(true);
        axis->grid()->setSubGridVisible(true);
    }
}

// Accepts a null widget, so a window without the group box can still be set up and drawn.
void setVisible(QWidget* widget, bool visible)
{
    if (widget)
        widget->setVisible(visible);
}

} // namespace

void setupCutView(PlotsWindow& p, const FormFields& form)
{
    MyPlotWidgetLite& widget = *p.plotCutView;
    PlotItem& plot = widget.plotItem();
    // Has to come before the additions below: it removes the old items, and whatever was added
    // earlier would go with them.
    plot.clear();
    widget.getViewBox()->enableAutoRange(true, true);
    plot.addLegend();
    showGrid(widget);
    plot.setAspectLocked(true, 1.0);

    // The widget's crosshair went with the items: new lines of the same kind
    // (fixed, default pen, never counted when the view fits its data).
    widget.vLine = plot.addInfiniteLine(90.0);
    widget.hLine = plot.addInfiniteLine(0.0);
    widget.hLine->setVisible(false);
    widget.vLine->setVisible(false);

    // Index 0 is the project cut; any other value, be it 1 or the -1 of an empty choice, leads to
    // the spar view. drawCutView has to split the cases in the same way.
    if (form.currentIndex("cbCutType") == 0) {
        setVisible(p.gbCutSpar, false);
        if (form.isChecked("rbTopView")) {
            makeTopView(p, plot);
        } else if (form.isChecked("rbFrontView")) {
            makeFrontView(p, plot);
        } else {
            // Reached when neither the top nor the front view is checked. rbRootView alone gives
            // root, tip and toolPaths as true, false, false; rbRootTipView makes all three true.
            // With no button checked, just the table and the vertical axis are made.
            const bool both = form.isChecked("rbRootTipView");
            makeSideViews(p, plot, both || form.isChecked("rbRootView"), both || form.isChecked("rbTipView"), both);
        }
    } else {
        setVisible(p.gbCutSpar, true);
        makeSparView(p, plot);
    }
}

void drawCutView(PlotsWindow& p, const FormFields& form, const WingData& data, bool& cutViewToclear, int& cutSimPtWing)
{
    // Must precede the drawing, because it replaces the very curves that the drawing fills.
    if (cutViewToclear)
        setupCutView(p, form);
    if (form.currentIndex("cbCutType") == 0) {
        setVisible(p.gbViewType, true);
        // The tests run in the same order as in setupCutView; if they differed, points would go to
        // curves of a view that was not set up.
        if (form.isChecked("rbTopView"))
            drawTopView(p, form, data);
        else if (form.isChecked("rbFrontView"))
            drawFrontView(p, form, data);
        else
            drawSideView(p, form, data, cutSimPtWing);
    } else {
        setVisible(p.gbViewType, false);
        drawSparView(p, data);
    }
    cutViewToclear = false;
}

// Fills exactly the five curves of makeSparView, so the last set-up must have been made with a
// spar choice in cbCutType.
void drawSparView(PlotsWindow& p, const WingData& d)
{
    setFinitePoints(p.linePlotCutViewSparRoot, d.sparRX, d.sparRY);
    setFinitePoints(p.linePlotCutViewSparTip, d.sparTX, d.sparTY);
    setFinitePoints(p.linePlotCutViewSparWireRoot, d.sparWireRX, d.sparWireRY);
    setFinitePoints(p.linePlotCutViewSparWireTip, d.sparWireTX, d.sparWireTY);
    // Two fixed points at height 0: the foam level does not depend on the wing data.
    setFinitePoints(p.linePlotCutViewSparFoam, {-30.0, 30.0}, {0.0, 0.0});
}

} // namespace plumex
