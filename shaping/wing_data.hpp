// The main window's data that the calculation core reads and writes.
#pragma once

#include "plumex_config.hpp"
#include "shaping/form_fields.hpp"
#include "shaping/profile.hpp"

#include <string>
#include <vector>

namespace plumex {

// Every profile stands as its X, Y and code lists under the names the
// project file's tables and the main window read (oRootX, oRootY, oRootS,
// ...); a step that takes whole profiles gets a CodedProfile of them.
struct WingData {
    // Set once at start.
    bool debugZeq = false;
    std::string CorvanePlumex = "Corvane Plumex v" + std::string(kPlumexVersion);

    // Names and file of the current project (G-code header).
    std::string lastProjectFileName;
    std::string nameRoot;
    std::string nameTip;

    // Profiles as loaded or edited (unit chord for imported airfoils).
    Coords oRootX, oRootY;
    Codes oRootS;
    Coords oTipX, oTipY;
    Codes oTipS;
    int oRootSynchroCount = 0;
    int oTipSynchroCount = 0;

    // Transformed profiles (mm).
    Coords tRootX, tRootY;
    Codes tRootS;
    Coords tTipX, tTipY;
    Codes tTipS;

    // Profiles placed in the block (mm, block coordinates).
    Coords pRootX, pRootY;
    Codes pRootS;
    Coords pTipX, pTipY;
    Codes pTipS;

    // Block geometry.
    double rotBlock = 0.0;
    double span = 0.0;
    double sweep = 0.0;
    double sinRot = 0.0;
    double cosRot = 1.0;
    double newSpan = 0.0;
    double newChord = 0.0;
    double blocToTableTrailingTip = 0.0;
    double blocToTableLeadingRoot = 0.0;
    double blocToTableLeadingTip = 0.0;
    double hTrailingRoot = 0.0, hTrailingTip = 0.0;
    double hLeadingRoot = 0.0, hLeadingTip = 0.0;
    double hMaxRoot = 0.0, hMaxTip = 0.0;
    double hMinRoot = 0.0, hMinTip = 0.0;

    // Kerf-offset and synchronised paths (kept for the debug trace).
    Coords offsetRootX, offsetRootY;
    Codes offsetRootS;
    Coords offsetTipX, offsetTipY;
    Codes offsetTipS;
    Coords syncRX, syncRY, syncTX, syncTY;

    // Simplified wire-end paths on the block faces (block coordinates).
    Coords oSimRX, oSimRY, oSimTX, oSimTY;
    // Wire paths in table coordinates with approach and return points.
    Coords wireRX, wireRY, wireTX, wireTY;
    // Axis positions of the left (G) and right (D) columns.
    Coords GX, GY, DX, DY;
    Coords speed;
    Coords feed;
    std::string gcode;
    std::string warningMsg;

    // Spar or slot cut.
    Coords sparRX, sparRY;
    Codes sparRS;
    Coords sparTX, sparTY;
    Codes sparTS;
    Coords sparWireRX, sparWireRY, sparWireTX, sparWireTY;
    std::string sparGcode;
};

// What the calculation sees of the main window: its data and its form.
struct CoreWindow {
    explicit CoreWindow(FormFields& fields) : form(fields) {}
    FormFields& form;
    WingData data;
};

// Empties the names, every point list, the counts and every result, as the
// main window does when it is built. Start-up settings stay as they are.
void initData(WingData& data);

// One code per point: 0 everywhere except 4 at the first point with the
// smallest X; empty for no points. Y is not used.
Codes addSynchroPoints(const Coords& x, const Coords& y);

// The codes a calculation works on, for both profiles as loaded or edited
// when each has at least two points (false, and nothing changed, otherwise):
// an emptied code list gets the default codes, the first and the last point
// are always synchronisation points, and oRootSynchroCount and
// oTipSynchroCount count them.
bool completeSynchroCodes(WingData& data);

} // namespace plumex
