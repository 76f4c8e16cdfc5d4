/*
 * Draws the block, the wing and the wire paths over the machine table in three dimensions.
 * fillScene3D clears the axes, works out the block corners from form and data, and adds the parts
 * one after another. The paths come from sceneLists as copies, thinned for a delta placement, so
 * the window's data stays untouched. The returned frame holds the scene's extents for
 * setSceneView, so filling comes first; X is limited by cMaxY, Y by W and Z by cMaxZ.
 */
#include "plots/scene_3d.hpp"

#include "shaping/simplify.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>

namespace plumex {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kGold(255, 215, 0);
const QColor kGreenYellow(173, 255, 47);

// Keeps the end of a wing-surface quad off its neighbour's edge.
constexpr double kEps = 1e-8;

// Keep-every of the thinned wire paths.
constexpr int kKeepEvery = 20;

// A polyline in the plane of constant y through the points (x + dx, z + dz);
// nothing for no points. Lists of different lengths are a failure.
void addPlanePath(Axes3D& axes, const Coords& x, double y, const Coords& z, double dx, double dz, const QColor& colour,
                  int layer)
{
    if (x.size() != z.size())
        throw std::length_error("a path's x and height lists differ in length");
    if (x.empty())
        return;
    std::vector<Point3> points(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        points[i] = {x[i] + dx, y, z[i] + dz};
    axes.addLine(std::move(points), colour, LineStyle::Solid, layer);
}

void addWires(Axes3D& axes, const SceneLists& l, double yLeft, double yRight)
{
    // Index i must mean the same wire position in all four lists. A list shorter than GX makes
    // at() throw after the earlier wires have been added.
    for (std::size_t i = 0; i < l.GX.size(); ++i)
        axes.addLine({{l.GX.at(i), yLeft, l.GY.at(i)}, {l.DX.at(i), yRight, l.DY.at(i)}}, kGold, LineStyle::Solid,
                     kLayerWires);
}

void addWing(Axes3D& axes, const SceneLists& l, const BlockCorners& c, bool cutBoth, bool delta)
{
    // Three segments are left out at each end: 20 points give n = 16 and quads 3 to 15 of the
    // segments 0 to 18. The signed type lets a short list give a negative n and so no quads.
    const long n = static_cast<long>(l.wireRX.size()) - 1 - 3;
    for (long i = 3; i < n; ++i) {
        // With n = 16 this leaves out segments 8, 9 and 10, a gap in the middle of the path.
        if (cutBoth && n / 2 <= i && i <= n / 2 + 2)
            continue;
        const auto k = static_cast<std::size_t>(i);
        const double rx0 = l.wireRX.at(k), ry0 = l.wireRY.at(k), tx0 = l.wireTX.at(k), ty0 = l.wireTY.at(k);
        const double rx1 = l.wireRX.at(k + 1), ry1 = l.wireRY.at(k + 1);
        const double tx1 = l.wireTX.at(k + 1), ty1 = l.wireTY.at(k + 1);
        Point3 a, b, cc, d;
        if (!delta) {
            a = {rx0, c.y1, ry0};
            b = {tx0, c.y2, ty0};
            cc = {tx1 + kEps, c.y3, ty1 + kEps};
            d = {rx1 + kEps, c.y4, ry1 + kEps};
        } else {
            // Heights taken linearly along y between the root point (at y1)
            // and the tip point (at y3) of the same index.
            const auto height = [&c](double y, double rootZ, double tipZ) {
                // With y1 = 100, y3 = 500 and heights 20 and 10, y = 200 gives 17.5. Equal y1 and
                // y3 give no finite height, so the test below drops the quad.
                return rootZ + (y - c.y1) * (tipZ - rootZ) / (c.y3 - c.y1);
            };
            const double yA = deltaRootY(rx0, c), yD = deltaRootY(rx1, c);
            const double yB = deltaTipY(tx0, c), yC = deltaTipY(tx1, c);
            a = {rx0, yA, height(yA, ry0, ty0)};
            b = {tx0, yB, height(yB, ry0, ty0)};
            cc = {tx1 + kEps, yC, height(yC, ry1, ty1) + kEps};
            d = {rx1 + kEps, yD, height(yD, ry1, ty1) + kEps};
        }
        // A quad with a point that is no finite number is left out whole.
        const auto finite = [](const Point3& p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        };
        if (!finite(a) || !finite(b) || !finite(cc) || !finite(d))
            continue;
        // Both triangles share the diagonal from a to cc, so the four points must stay in ring
        // order: root, tip, next tip, next root.
        axes.addTriangle(a, b, cc, kGreenYellow, 0.8, 0.0, kLayerWing);
        axes.addTriangle(a, cc, d, kGreenYellow, 0.8, 0.0, kLayerWing);
    }
}

void addBlock(Axes3D& axes, const BlockCorners& c, double zBottom, double zTop)
{
    const double xs[4] = {c.xLR, c.xLT, c.xTT, c.xTR};
    const double ys[4] = {c.y1, c.y2, c.y3, c.y4};
    for (double z : {zBottom, zTop}) {
        std::vector<Point3> ring;
        for (int k = 0; k < 5; ++k)
            ring.push_back({xs[k % 4], ys[k % 4], z});
        axes.addLine(std::move(ring), kBlue, LineStyle::Solid, kLayerBlock);
    }
    for (int k = 0; k < 4; ++k)
        axes.addLine({{xs[k], ys[k], zBottom}, {xs[k], ys[k], zTop}}, kBlue, LineStyle::Solid, kLayerBlock);
}

} // namespace

double thinningTolerance(const Coords& gx)
{
    if (gx.empty())
        return 0.0;
    const auto [lo, hi] = std::minmax_element(gx.begin(), gx.end());
    // The tolerance grows with the extent of the path, so a large and a small cut are thinned in
    // proportion: a range of 400 gives 0.02.
    return 0.01 * (*hi - *lo) / 200.0;
}

SceneLists sceneLists(const WingData& d, bool deltaWing)
{
    SceneLists l{d.GX, d.GY, d.DX, d.DY, d.wireRX, d.wireRY, d.wireTX, d.wireTY, d.pRootX, d.pRootY, d.pTipX, d.pTipY};
    if (!deltaWing || d.GX.empty() || d.GY.empty() || d.DX.empty() || d.DY.empty())
        return l;
    // The delta placement re-samples densely: one common set of kept indices
    // for the four paths, so that index i is one wire position in all.
    const double epsilon = thinningTolerance(d.GX);
    const std::vector<SeqProfile> paths = simplifyRDP_n_profiles(
        {{d.GX, d.GY}, {d.DX, d.DY}, {d.wireRX, d.wireRY}, {d.wireTX, d.wireTY}}, epsilon, kKeepEvery, true);
    l.GX = paths[0][0], l.GY = paths[0][1];
    l.DX = paths[1][0], l.DY = paths[1][1];
    l.wireRX = paths[2][0], l.wireRY = paths[2][1];
    l.wireTX = paths[3][0], l.wireTY = paths[3][1];
    // The profiles are thinned on their own: they are only drawn as separate paths and need no
    // index in common with the wire.
    const SeqProfile root = simplifyRDP_n_profiles({{d.pRootX, d.pRootY}}, epsilon, 0, false)[0];
    l.pRootX = root[0], l.pRootY = root[1];
    const SeqProfile tip = simplifyRDP_n_profiles({{d.pTipX, d.pTipY}}, epsilon, 0, false)[0];
    l.pTipX = tip[0], l.pTipY = tip[1];
    return l;
}

BlockCorners blockCorners(const CoreWindow& w)
{
    const WingData& d = w.data;
    const FormFields& f = w.form;
    BlockCorners c;
    c.xLR = d.blocToTableLeadingRoot;
    c.xLT = d.blocToTableLeadingTip;
    c.xTT = d.blocToTableTrailingTip;
    c.xTR = f.value("blocToTableTrailingRoot");
    const double left = f.value("blocToTableLeft"), span = f.value("blocLX");
    const double cRoot = f.value("cRoot"), cTip = f.value("cTip");
    const double along = span / d.cosRot, tipShift = cTip * d.sinRot, rootShift = cRoot * d.sinRot;
    // Left 50, span 400, cosRot 0.8, sinRot 0.6, cRoot 200 and cTip 100 give along 500, tipShift
    // 60 and rootShift 120: y1 to y4 are 50, 550, 610, 170 for the right wing and 610, 110, 50,
    // 490 for the other, its mirror image.
    if (f.isChecked("rbRightWing")) {
        c.y1 = left;
        c.y2 = left + along;
        c.y3 = left + along + tipShift;
        c.y4 = left + rootShift;
    } else {
        c.y1 = left + along + tipShift;
        c.y2 = left + tipShift;
        c.y3 = left;
        c.y4 = left + along + tipShift - rootShift;
    }
    return c;
}

double deltaRootY(double x, const BlockCorners& c)
{
    // The line through the two root corners: apart from kEps, x = xLR gives y1 and x = xTR gives
    // y4. If those two x are equal the result is not finite and addWing leaves the quad out.
    return c.y1 - (c.xLR - x) * (c.y1 - c.y4) / (c.xLR - c.xTR) + kEps;
}

double deltaTipY(double x, const BlockCorners& c)
{
    // Above xTT the point lies on the tip face between corners 2 and 3, below it on the trailing
    // side between 3 and 4. Apart from kEps both formulas meet at y3 when x = xTT.
    if (x > c.xTT)
        return c.y2 - (c.xLT - x) * (c.y2 - c.y3) / (c.xLT - c.xTT) + kEps;
    // A trailing side across the wire has no slope to follow: the point goes
    // to the tip's trailing corner, where the tip face ends.
    if (c.xTT == c.xTR)
        return c.y3;
    return c.y3 - (c.xTT - x) * (c.y3 - c.y4) / (c.xTT - c.xTR);
}

SceneFrame fillScene3D(Axes3D& axes, const CoreWindow& w)
{
    const WingData& d = w.data;
    const FormFields& f = w.form;
    axes.clear();
    const BlockCorners c = blockCorners(w);
    const bool cutBoth = f.isChecked("cbCutBoth"), delta = f.isChecked("cbRotDelta");
    const double hOffset = f.value("hOffset"), blocHZ = f.value("blocHZ");
    const double zBottom = hOffset, zTop = hOffset + blocHZ * (cutBoth ? 2 : 1);
    SceneFrame frame;
    const double tableYY = f.value("tableYY"), tableYG = f.value("tableYG"), tableYD = f.value("tableYD");
    frame.W = tableYY - tableYG - tableYD;
    frame.cMaxY = f.value("cMaxY");
    frame.cMaxZ = f.value("cMaxZ");
    const double cMaxY = frame.cMaxY, cMaxZ = frame.cMaxZ, W = frame.W;

    axes.addSurface({0, 0, 0}, {0, W, 0}, {cMaxY, 0, 0}, {cMaxY, W, 0}, 0.2, kLayerTable);
    // Y = 0 is one edge of the table, and the wire ends lie outside it. With tableYY 1000, tableYG
    // 100 and tableYD 80 the table is 820 wide and the ends are at -100 and 900.
    const double yLeft = -tableYG, yRight = yLeft + tableYY;
    const auto axis = [&axes](Point3 from, Point3 to, LineStyle style) {
        axes.addLine({from, to}, kBlack, style, kLayerMachineAxes);
    };
    axis({0, yLeft, 0}, {cMaxY, yLeft, 0}, LineStyle::Dashed);
    axis({0, yLeft, 0}, {0, yLeft, cMaxZ}, LineStyle::Dashed);
    axis({0, yLeft, 0}, {0, yRight, 0}, LineStyle::Dotted);
    axis({0, yRight, 0}, {cMaxY, yRight, 0}, LineStyle::Dashed);
    axis({0, yRight, 0}, {0, yRight, cMaxZ}, LineStyle::Dashed);

    const SceneLists l = sceneLists(d, delta);

    // A failure in the lists costs only the parts still to come in this block: what was added
    // stays, and the block outline and the frame still follow.
    try {
        addWires(axes, l, yLeft, yRight);
        addWing(axes, l, c, cutBoth, delta);
        addPlanePath(axes, l.pRootX, c.y1, l.pRootY, c.xTR, hOffset, kBlue, kLayerProfiles);
        // In a delta placement both profiles are offset from xTR; otherwise the tip profile starts
        // at its own trailing corner.
        addPlanePath(axes, l.pTipX, c.y3, l.pTipY, delta ? c.xTR : c.xTT, hOffset, kBlue, kLayerProfiles);
        addPlanePath(axes, l.wireRX, c.y1, l.wireRY, 0, 0, kGreen, kLayerProfiles);
        addPlanePath(axes, l.wireTX, c.y3, l.wireTY, 0, 0, kGreen, kLayerProfiles);
        addPlanePath(axes, l.GX, yLeft, l.GY, 0, 0, kRed, kLayerColumnPaths);
        addPlanePath(axes, l.DX, yRight, l.DY, 0, 0, kRed, kLayerColumnPaths);
    } catch (const std::exception& e) {
        if (d.debugZeq)
            std::cout << "Error : " << e.what() << '\n';
    } catch (...) {
        if (d.debugZeq)
            std::cout << "Error : unknown failure\n";
    }

    addBlock(axes, c, zBottom, zTop);
    return frame;
}

void setSceneView(Axes3D& axes, const SceneFrame& frame, double elevation, double azimuth)
{
    axes.setView(elevation, azimuth);
    axes.setLimits(Axes3D::X, 0.0, frame.cMaxY);
    axes.setLimits(Axes3D::Y, 0.0, frame.W);
    axes.setLimits(Axes3D::Z, 0.0, frame.cMaxZ);
    axes.setInverted(Axes3D::X, true);
    axes.setBounds(Axes3D::X, 0.0, frame.cMaxY);
    axes.setBounds(Axes3D::Y, 0.0, frame.W);
    axes.setBounds(Axes3D::Z, 0.0, frame.cMaxZ);
    axes.setAxesVisible(false);
    // The proportions come from the same three extents as the limits, so a unit keeps the same
    // length along each axis.
    axes.setBoxAspect(frame.cMaxY, frame.W, frame.cMaxZ);
}

} // namespace plumex
