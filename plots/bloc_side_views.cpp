/*
 * Redraws the root and tip faces of the block from the form fields and the wing data.
 * drawBlocSideView empties the profile, wire and marker curves, then works in stages (outlines,
 * profiles, wire with arrow, height texts, marker) and returns early where the data for the later
 * stages is absent. The curves, texts and arrows are reached through the window passed in; the
 * helpers keep no state between calls.
 */
#include "plots/bloc_side_views.hpp"

#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/view_items.hpp"

namespace plumex {

namespace {

using namespace view_colours;

// Five points, the last equal to the first, so that the line closes into a rectangle.
void drawOutline(Curve* curve, double start, double end, double height)
{
    setFinitePoints(curve, {start, end, end, start, start}, {0.0, 0.0, height, height, 0.0});
}

// The path with one point 1 mm toward smaller x ahead of its first point and
// one after its last, both at the height of the point they extend.
void extend(const Coords& x, const Coords& y, Coords& ex, Coords& ey)
{
    // Both lists must hold a point, as front() and back() are undefined on an empty one;
    // drawBlocSideView draws wires only when neither path is empty. An x list of 5, 20, 6 becomes
    // 4, 5, 20, 6, 5.
    ex.reserve(x.size() + 2);
    ey.reserve(y.size() + 2);
    ex.push_back(x.front() - 1.0);
    ey.push_back(y.front());
    ex.insert(ex.end(), x.begin(), x.end());
    ey.insert(ey.end(), y.begin(), y.end());
    ex.push_back(x.back() - 1.0);
    ey.push_back(y.back());
}

// The wire path with its extensions and a hollow arrow on its entry, pointing
// along the entry extension toward the path's first point (the arrow follows
// its curve: one already there is kept). True when the arrow was made anew.
bool drawWire(PlotWidget& plot, Curve* curve, QPointer<CurveArrow>& arrow, const Coords& x, const Coords& y,
              const QColor& colour)
{
    Coords ex, ey;
    extend(x, y, ex, ey);
    if (!setFinitePoints(curve, ex, ey)) {
        removeItems(plot, {arrow});
        return false;
    }
    // An arrow is kept only if it still exists, is on this plot and belongs to this curve; false
    // then tells the caller that it is not a new one.
    if (arrow && plot.hasItem(arrow.data()) && arrow->curve() == curve)
        return false;
    removeItems(plot, {arrow});
    arrow = plot.plotItem().addArrow(
        curve, 0, ArrowStyle{.headLen = 40, .tipAngle = 25, .baseAngle = 0, .pen = makePen(colour), .brush = {}});
    return true;
}

struct Face {
    double mTrailing, chord;
    double hTrailing, hLeading, hMax, hMin;
};

// References to the window's own pointers, not copies: drawDimensions passes their addresses on.
struct FaceTexts {
    QPointer<TextItem>& trailing;
    QPointer<TextItem>& leading;
    QPointer<TextItem>& max;
    QPointer<TextItem>& min;
};

// The heights at the trailing and leading edges and the gaps above and below
// the profile; `remake` when the arrow below them was made anew.
void drawDimensions(PlotWidget& plot, const Face& f, double blocHZ, const QColor& colour, const FaceTexts& texts,
                    bool remake)
{
    // hMax is measured down from the block's top, hMin up from its bottom. With mTrailing 10,
    // chord 200, blocHZ 60 and hMax 8, middle is 110 and the upper text sits at y = 60 - 8 + 2 =
    // 54.
    const double middle = f.mTrailing + f.chord / 2;
    showDimensions(plot,
                   {{&texts.trailing, {f.hTrailing, colour, {0, 0}, {f.mTrailing - 8, f.hTrailing}}},
                    {&texts.leading, {f.hLeading, colour, {1, 0}, {f.chord + f.mTrailing + 9, f.hLeading + 3}}},
                    {&texts.max, {f.hMax, colour, {0.5, 1}, {middle, blocHZ - f.hMax + 2}}},
                    {&texts.min, {f.hMin, colour, {0.5, 0}, {middle, f.hMin}}}},
                   remake);
}

void removeTexts(PlotWidget& plot, const FaceTexts& texts)
{
    removeItems(plot, {texts.trailing, texts.leading, texts.max, texts.min});
}

} // namespace

void drawBlocSideView(PlotsWindow& p, const FormFields& f, const WingData& d, int cutSimPtWire)
{
    PlotWidget& rootPlot = *p.plotBlocSideViewRoot;
    PlotWidget& tipPlot = *p.plotBlocSideViewTip;
    const FaceTexts rootTexts{p.hTrailingRootText, p.hLeadingRootText, p.hMaxRootText, p.hMinRootText};
    const FaceTexts tipTexts{p.hTrailingTipText, p.hLeadingTipText, p.hMaxTipText, p.hMinTipText};

    // Emptied before any return below, so that a skipped stage shows no points of the last
    // drawing.
    for (Curve* curve :
         {p.linePlotBlocSideViewRootProfile, p.linePlotBlocSideViewTipProfile, p.linePlotBlocSideViewRootWire,
          p.linePlotBlocSideViewTipWire, p.pointWireRoot, p.pointWireTip})
        clearPoints(curve);

    // The product is 0 as soon as one profile is empty, so the faces are drawn together or not at
    // all. 1 means a single point on each: outlines are drawn, but no profile.
    const std::size_t placed = d.pRootX.size() * d.pTipX.size();
    if (placed < 1) {
        removeTexts(rootPlot, rootTexts);
        removeTexts(tipPlot, tipTexts);
        removeItems(rootPlot, {p.arrowRoot});
        removeItems(tipPlot, {p.arrowTip});
        return;
    }

    const double blocHZ = f.value("blocHZ");
    const Face root{f.value("mTrailingRoot"), f.value("cRoot"), d.hTrailingRoot,
                    d.hLeadingRoot,           d.hMaxRoot,       d.hMinRoot};
    const Face tip{f.value("mTrailingTip"), f.value("cTip"), d.hTrailingTip, d.hLeadingTip, d.hMaxTip, d.hMinTip};
    const double rootWidth = root.chord + f.value("mLeadingRoot") + root.mTrailing;
    const double tipWidth = tip.chord + f.value("mLeadingTip") + tip.mTrailing;
    // When ticked, both widths are multiplied by cosRot and the right ends line up: widths 225 and
    // 165 at cosRot 0.8 give a root outline from 0 to 180 and a tip outline from 48 to 180.
    if (f.isChecked("cbRotDelta")) {
        // The tip block ends where the root block ends.
        const double end = rootWidth * d.cosRot;
        drawOutline(p.linePlotBlocSideViewRootBloc, 0.0, end, blocHZ);
        drawOutline(p.linePlotBlocSideViewTipBloc, end - tipWidth * d.cosRot, end, blocHZ);
    } else {
        drawOutline(p.linePlotBlocSideViewRootBloc, 0.0, rootWidth, blocHZ);
        drawOutline(p.linePlotBlocSideViewTipBloc, 0.0, tipWidth, blocHZ);
    }

    if (placed > 1) {
        setFinitePoints(p.linePlotBlocSideViewRootProfile, d.pRootX, d.pRootY);
        setFinitePoints(p.linePlotBlocSideViewTipProfile, d.pTipX, d.pTipY);
    }

    const bool showWire = f.isChecked("cbShowWire");
    const bool wirePath = d.oSimRX.size() * d.oSimTX.size() > 1;
    bool newRootArrow = false;
    bool newTipArrow = false;
    if (showWire && wirePath) {
        newRootArrow = drawWire(rootPlot, p.linePlotBlocSideViewRootWire, p.arrowRoot, d.oSimRX, d.oSimRY, kRed);
        newTipArrow = drawWire(tipPlot, p.linePlotBlocSideViewTipWire, p.arrowTip, d.oSimTX, d.oSimTY, kBlue);
    } else {
        removeItems(rootPlot, {p.arrowRoot});
        removeItems(tipPlot, {p.arrowTip});
    }

    // The texts need the wire paths even when the wire is not shown. Leaving here also skips the
    // markers, which stay empty from the clearing above.
    if (d.tRootX.size() * d.tTipX.size() <= 1 || !wirePath) {
        removeTexts(rootPlot, rootTexts);
        removeTexts(tipPlot, tipTexts);
        return;
    }
    drawDimensions(rootPlot, root, blocHZ, kRed, rootTexts, newRootArrow);
    drawDimensions(tipPlot, tip, blocHZ, kBlue, tipTexts, newTipArrow);

    const long long i = cutSimPtWire;
    if (showWire) {
        // The cast turns a negative index into a huge one, so this one test rejects both ends.
        if (static_cast<std::size_t>(i) < d.oSimRX.size()) {
            setPointAt(p.pointWireRoot, d.oSimRX, d.oSimRY, i);
            setPointAt(p.pointWireTip, d.oSimTX, d.oSimTY, i);
        }
    } else {
        setPointAt(p.pointWireRoot, d.pRootX, d.pRootY, i);
        setPointAt(p.pointWireTip, d.pTipX, d.pTipY, i);
    }
}

} // namespace plumex
