#include "plots/profile_drawing.hpp"

#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "shaping/edge_finders.hpp"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plumex {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

bool allFinite(const Coords& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// At least two points, one Y per X, every value a number a curve can show.
bool drawable(const Coords& x, const Coords& y)
{
    return x.size() >= 2 && x.size() == y.size() && allFinite(x) && allFinite(y);
}

// The arrow at the first point of the profile, re-made so that it follows the
// current first and second points.
void replaceArrow(PlotWidget& plot, QPointer<CurveArrow>& arrow, Curve* curve, const QColor& colour)
{
    plot.plotItem().removeItem(arrow.data());
    arrow = plot.plotItem().addArrow(
        curve, 0, ArrowStyle{.headLen = 40, .tipAngle = 30, .baseAngle = 0, .pen = makePen(colour), .brush = QBrush()});
}

// The first point, the leading edge and the trailing edge, by index.
QString edgesLabel(const Coords& x)
{
    return QStringLiteral("Edges pts : 0 -> %1 -> %2").arg(findLE(x)).arg(findTE(x));
}

// The label of the profile's edges, made once and then given its new text.
void showLabel(PlotWidget& plot, QPointer<TextItem>& label, const Coords& x, const QColor& colour)
{
    if (label && plot.hasItem(label.data()))
        label->setText(edgesLabel(x));
    else
        label = plot.plotItem().addText(edgesLabel(x), colour, QPointF(0, 0), QPointF(0, 20));
}

// The factor from plot coordinates to what the axes show; none when the
// profile has no X extent to scale by.
std::optional<double> axisRatio(const Coords& x, double span)
{
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    const double ratio = span / (*hi - *lo);
    if (!std::isfinite(ratio) || ratio == 0.0)
        return std::nullopt;
    return ratio;
}

void scaleAxes(PlotWidget& plot, double ratio, double spacing)
{
    PlotItem& item = plot.plotItem();
    item.getAxis("bottom").setScale(ratio);
    item.getAxis("left").setScale(ratio);
    item.getAxis("bottom").setTickSpacing(spacing, spacing / 10);
    item.getAxis("left").setTickSpacing(spacing, spacing / 10);
    plot.replot(QCustomPlot::rpQueuedReplot);
}

} // namespace

void drawMarkers(Curve& curve, const Coords& x, const Coords& y, const Codes& codes)
{
    Coords mx, my;
    const std::size_t n = std::min(x.size(), codes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (codes[i] == kSyncPoint) {
            mx.push_back(x[i]);
            my.push_back(y[i]);
        }
    }
    curve.setData(mx, my);
}

void drawOProfiles(PlotsWindow& p, const WingData& d)
{
    if (!drawable(d.oRootX, d.oRootY) || !drawable(d.oTipX, d.oTipY))
        return;
    p.linePlotORoot->setData(d.oRootX, d.oRootY);
    p.rootProfileName->setText(QString::fromStdString(d.nameRoot));
    p.linePlotOTip->setData(d.oTipX, d.oTipY);
    p.tipProfileName->setText(QString::fromStdString(d.nameTip));
    drawMarkers(*p.linePlotORootSynchro, d.oRootX, d.oRootY, d.oRootS);
    drawMarkers(*p.linePlotOTipSynchro, d.oTipX, d.oTipY, d.oTipS);
    replaceArrow(*p.plotORoot, p.arrowORoot, p.linePlotORoot, kRed);
    replaceArrow(*p.plotOTip, p.arrowOTip, p.linePlotOTip, kBlue);
}

void drawTProfiles(PlotsWindow& p, const WingData& d, bool showPoints)
{
    if (!drawable(d.tRootX, d.tRootY) || !drawable(d.tTipX, d.tTipY)) {
        p.linePlotTRoot->setData({}, {});
        p.linePlotTTip->setData({}, {});
        p.plotTRoot->plotItem().removeItem(p.ptsListRootText.data());
        p.plotTTip->plotItem().removeItem(p.ptsListTipText.data());
        return;
    }
    // The new points go over those shown (a field change keeps their
    // number), and the symbols change only when the choice does.
    const Symbol symbol = showPoints ? Symbol::Circle : Symbol::None;
    for (Curve* curve : {p.linePlotTRoot, p.linePlotTTip})
        if (curve->symbol() != symbol)
            curve->setSymbol(symbol);
    p.linePlotTRoot->setData(d.tRootX, d.tRootY);
    p.linePlotTTip->setData(d.tTipX, d.tTipY);
    showLabel(*p.plotTRoot, p.ptsListRootText, d.tRootX, kRed);
    showLabel(*p.plotTTip, p.ptsListTipText, d.tTipX, kBlue);
}

void scaleOProfiles(PlotsWindow& p, const WingData& d, bool toChord, double rootChord, double tipChord)
{
    if (d.oRootX.size() < 2 || d.oTipX.size() < 2)
        return;
    const std::optional<double> root = axisRatio(d.oRootX, toChord ? rootChord : 1.0);
    const std::optional<double> tip = axisRatio(d.oTipX, toChord ? tipChord : 1.0);
    if (!root || !tip)
        return;
    const double spacing = toChord ? 10.0 : 0.1;
    scaleAxes(*p.plotORoot, *root, spacing);
    scaleAxes(*p.plotOTip, *tip, spacing);
}

} // namespace plumex
