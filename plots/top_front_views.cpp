/*
 * Computes the outlines seen from above and from the front and writes them into the curves of the
 * current set-up. Both views put x = 0 at the table's left end, so the left column lies at a
 * negative x when tableYG is positive. The top view first assigns root and tip to left and right
 * by the wing side, then applies the delta rotation to the block's corners, and then carries the
 * wing's edges out to the column axes. Its dimension texts come last, because they use the block
 * values gathered on the way.
 */
#include "plots/top_front_views.hpp"

#include "plots/my_plot_widget.hpp"
#include "plots/view_items.hpp"

namespace plumex {

namespace {

using namespace view_colours;

// The block's faces as the top view sees them: X of its left and right
// faces, Y of its leading and trailing faces at each of them.
struct TopBlock {
    double bGX = 0, bDX = 0;
    double bGLY = 0, bDLY = 0, bGTY = 0, bDTY = 0;
};

// An edge from the left column axis to the right one: through the two block
// faces at the ordinates given, or flat at one ordinate with the rotation.
std::pair<double, double> edgeEnds(const FormFields& f, bool rotated, double flat, double left, double right,
                                   double fTGXp, double fTDXp)
{
    // With the rotation both ends share one ordinate, so the edge runs straight across the machine
    // and the left and right values are not used.
    if (rotated)
        return {flat, flat};
    const double x1 = f.value("blocToTableLeft");
    // The left and right ordinates hold at the block's two faces, blocLX apart. The line through
    // them is extended to the column axes, so blocLX must not be 0 here.
    return cut_view::projection(x1, x1 + f.value("blocLX"), left, right, fTGXp, fTDXp);
}

void drawTopTexts(PlotsWindow& p, const FormFields& f, const TopBlock& b, bool rightWing)
{
    PlotWidget& plot = *p.plotCutView;
    // The root's side red, the tip's blue.
    const QColor& leftSide = rightWing ? kRed : kBlue;
    const QColor& rightSide = rightWing ? kBlue : kRed;
    // Each entry holds the value shown, its colour, the text's anchor and the point it sits on.
    // The anchors push trailing texts below their corner and leading ones above it when y grows
    // upwards, while the length text is centred on the mean of the four corners.
    showDimensions(
        plot,
        {{&p.marginTrailingRootText, {b.bDTY, rightSide, {1, 0}, {b.bDX, b.bDTY}}},
         {&p.marginTrailingTipText, {b.bGTY, leftSide, {0, 0}, {b.bGX, b.bGTY}}},
         {&p.marginLeadingRootText, {b.bDLY, rightSide, {1, 1}, {b.bDX, b.bDLY}}},
         {&p.marginLeadingTipText, {b.bGLY, leftSide, {0, 1}, {b.bGX, b.bGLY}}},
         {&p.blocToTableLeftText, {b.bGX, kBlack, {1, 0.5}, {b.bGX, (b.bGTY + b.bGLY) / 2}}},
         {&p.blocToTableRightText, {f.value("blocToTableRight"), kBlack, {0, 0.5}, {b.bDX, (b.bDTY + b.bDLY) / 2}}},
         {&p.blocLXText,
          {f.value("blocLX"), kBlack, {0.5, 0.5}, {(b.bGX + b.bDX) / 2, (b.bGTY + b.bGLY + b.bDTY + b.bDLY) / 4}}}});
}

} // namespace

std::pair<double, double> cut_view::projection(double x1, double x2, double y1, double y2, double xi, double xj)
{
    // Through (100, 50) and (300, 90) the slope is 0.2 and the intercept 30, so xi = -50 gives 20
    // and xj = 400 gives 110.
    const double a = (y2 - y1) / (x2 - x1);
    const double b = y1 - a * x1;
    return {a * xi + b, a * xj + b};
}

void drawTopView(PlotsWindow& p, const FormFields& f, const WingData& d)
{
    const double cMaxY = f.value("cMaxY");
    const double tableYY = f.value("tableYY");
    const double tableYG = f.value("tableYG");
    // The table's width is what remains between the columns after both side gaps: 1000 - 100 - 80
    // = 820.
    const double cMaxX = tableYY - tableYG - f.value("tableYD");
    const double projRootX = f.value("cRoot") * d.sinRot;
    const double projTipX = f.value("cTip") * d.sinRot;
    const double trailingRoot = f.value("blocToTableTrailingRoot");
    const bool rightWing = f.isChecked("rbRightWing");
    const bool rotated = f.isChecked("cbRotDelta");

    // The right face is measured back from the table's right end, so it comes from
    // blocToTableRight and not from bGX plus blocLX.
    TopBlock b{.bGX = f.value("blocToTableLeft"), .bDX = cMaxX - f.value("blocToTableRight")};
    // A right wing has its root on the left and its tip on the right; a left wing is the mirror
    // case. The same swap is made for the edges and chords below, and the sides must agree.
    if (rightWing) {
        b.bGLY = d.blocToTableLeadingRoot, b.bDLY = d.blocToTableLeadingTip;
        b.bGTY = trailingRoot, b.bDTY = d.blocToTableTrailingTip;
    } else {
        b.bGLY = d.blocToTableLeadingTip, b.bDLY = d.blocToTableLeadingRoot;
        b.bGTY = d.blocToTableTrailingTip, b.bDTY = trailingRoot;
    }

    // Corners: 1 left leading, 2 right leading, 3 right trailing, 4 left
    // trailing; the rotation moves two of them across the machine.
    double x1 = b.bGX, x2 = b.bDX, x3 = b.bDX, x4 = b.bGX;
    // The tip's leading corner and the root's trailing corner both move inwards, each by its own
    // chord times sinRot. With sinRot 0.5 and a tip chord of 120, the tip corner moves 60.
    if (rotated && rightWing) {
        x2 -= projTipX;
        x4 += projRootX;
    } else if (rotated) {
        x1 += projTipX;
        x3 -= projRootX;
    }
    setFinitePoints(p.linePlotCutViewBloc, {x1, x2, x3, x4, x1}, {b.bGLY, b.bDLY, b.bDTY, b.bGTY, b.bGLY});

    const double fTGXp = -tableYG;
    const double fTDXp = tableYY - tableYG;
    const double mTrailingRoot = f.value("mTrailingRoot");
    const double rootTrailing = trailingRoot + mTrailingRoot;
    const double tipTrailing = d.blocToTableTrailingTip + f.value("mTrailingTip");
    const double leftTrailing = rightWing ? rootTrailing : tipTrailing;
    const double rightTrailing = rightWing ? tipTrailing : rootTrailing;
    // The rotated ordinate scales the margin by cosRot but not the block's distance: 50 + 10 * 0.8
    // = 58.
    const auto [trailingLeft, trailingRight] =
        edgeEnds(f, rotated, trailingRoot + mTrailingRoot * d.cosRot, leftTrailing, rightTrailing, fTGXp, fTDXp);
    setFinitePoints(p.linePlotCutViewTrailing, {fTGXp, fTDXp}, {trailingLeft, trailingRight});

    const double cRoot = f.value("cRoot");
    const double cTip = f.value("cTip");
    // Each leading ordinate is the trailing one on the same side plus that side's chord, so
    // trailing 60 with chord 200 gives 260.
    const double leftLeading = leftTrailing + (rightWing ? cRoot : cTip);
    const double rightLeading = rightTrailing + (rightWing ? cTip : cRoot);
    const auto [leadingLeft, leadingRight] = edgeEnds(f, rotated, trailingRoot + (mTrailingRoot + cRoot) * d.cosRot,
                                                      leftLeading, rightLeading, fTGXp, fTDXp);
    setFinitePoints(p.linePlotCutViewLeading, {fTGXp, fTDXp}, {leadingLeft, leadingRight});

    setFinitePoints(p.linePlotCutViewLeft, {fTGXp, fTGXp}, {0.0, cMaxY});
    setFinitePoints(p.linePlotCutViewRight, {fTDXp, fTDXp}, {0.0, cMaxY});
    setFinitePoints(p.linePlotCutViewTable, {0.0, 0.0, cMaxX, cMaxX, 0.0}, {0.0, cMaxY, cMaxY, 0.0, 0.0});

    drawTopTexts(p, f, b, rightWing);
}

void drawFrontView(PlotsWindow& p, const FormFields& f, const WingData& d)
{
    const double tableYY = f.value("tableYY");
    const double tableYG = f.value("tableYG");
    const double cMaxX = tableYY - tableYG - f.value("tableYD");
    setFinitePoints(p.linePlotCutViewTable, {0.0, cMaxX}, {0.0, 0.0});

    const double bGX = f.value("blocToTableLeft");
    // The block's length across the machine grows with the rotation: blocLX 600, cosRot 0.8,
    // sinRot 0.6 and cTip 100 give 750 + 60 = 810 beyond bGX. cosRot must not be 0.
    const double bDX = bGX + f.value("blocLX") / d.cosRot + f.value("cTip") * d.sinRot;
    const double bHL = f.value("hOffset");
    const double bHH = bHL + f.value("blocHZ");
    setFinitePoints(p.linePlotCutViewBloc, {bGX, bGX, bDX, bDX, bGX}, {bHL, bHH, bHH, bHL, bHL});

    const double axeGX = -tableYG;
    const double axeDX = axeGX + tableYY;
    const double axeH = f.value("cMaxZ");
    setFinitePoints(p.linePlotCutViewLeft, {axeGX, axeGX}, {0.0, axeH});
    setFinitePoints(p.linePlotCutViewRight, {axeDX, axeDX}, {0.0, axeH});
}

} // namespace plumex
