// The 3D preview's scene: the table, the columns' axes, every wire position,
// the wing surface the wire sweeps, the profiles, the wire paths on the block
// faces and on the column planes, and the block, all in one frame of the
// machine (mm): x across the wire from the machine zero (shown reversed), y
// along the wire from the start of the cutting area, z up from the wire's
// zero height. It reads the main window's data and form and changes neither.
#pragma once

#include "plots/axes_3d.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Drawing layers, bottom to top.
inline constexpr int kLayerTable = 10;
inline constexpr int kLayerWires = 20;
inline constexpr int kLayerWing = 30;
inline constexpr int kLayerProfiles = 40;
inline constexpr int kLayerBlock = 50;
inline constexpr int kLayerColumnPaths = 60;
inline constexpr int kLayerMachineAxes = 70;

// The sizes the view is set from: the horizontal travel, the working length
// between the two margins, the vertical travel.
struct SceneFrame {
    double cMaxY = 0.0;
    double W = 0.0;
    double cMaxZ = 0.0;
};

// The twelve lists the scene is drawn from: copies of the main window's, and
// thinned in the delta-wing case (when all four axis lists have points).
struct SceneLists {
    Coords GX, GY, DX, DY;
    Coords wireRX, wireRY, wireTX, wireTY;
    Coords pRootX, pRootY, pTipX, pTipY;
};
SceneLists sceneLists(const WingData& d, bool deltaWing);

// The thinning tolerance: 1/20000 of the spread of the left column's
// horizontal positions (0 for no positions).
double thinningTolerance(const Coords& gx);

// The block's corners in y (root leading, tip leading, tip trailing, root
// trailing) and in x (root leading, tip leading, tip trailing, root trailing).
struct BlockCorners {
    double y1 = 0, y2 = 0, y3 = 0, y4 = 0;
    double xLR = 0, xLT = 0, xTT = 0, xTR = 0;
};
BlockCorners blockCorners(const CoreWindow& w);

// Delta-wing placement of wire points on the slanted block faces: the y of a
// root point, and of a tip point (on the tip face when its x is beyond the
// tip's trailing corner, otherwise on the block's trailing side; a trailing
// side across the wire, xTT equal to xTR, puts it at the tip's trailing
// corner).
double deltaRootY(double x, const BlockCorners& c);
double deltaTipY(double x, const BlockCorners& c);

// Empties `axes` and adds the whole scene. A failure while the wires, the
// wing surface, the profiles and the paths are added stops that part only
// (what was added stays; with the debug trace on, one "Error : " line goes
// to standard output); the block is drawn in any case.
SceneFrame fillScene3D(Axes3D& axes, const CoreWindow& w);

// The preview's view of a scene: the viewpoint, the frame's ranges with x
// reversed, hidden axes, and a box in true proportions.
void setSceneView(Axes3D& axes, const SceneFrame& frame, double elevation, double azimuth);

} // namespace plumex
