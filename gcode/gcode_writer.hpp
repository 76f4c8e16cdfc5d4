// The G-code program of a cut: header comments, set-up words, heating, the
// moves with inverse-time feeds and the end block, for a four-axis machine.
#pragma once

#include "shaping/wing_data.hpp"

#include <array>
#include <ctime>
#include <functional>
#include <string>

namespace plumex {

// Gives the local date and time written in the program's header.
using LocalClock = std::function<std::tm()>;

// The local time now.
std::tm currentLocalTime();

// What the program takes from the main window besides the path: the form
// fields and the project's names, read once.
struct GcodeSettings {
    std::string axisLetters;               // gCodeLetters
    std::array<std::string, 4> startLines; // gCodeStart1 .. gCodeStart4
    std::array<std::string, 4> endLines;   // gCodeEnd1 .. gCodeEnd4
    std::string generator;                 // the application's name and version
    std::string projectFile;
    std::string nameRoot;
    std::string nameTip;
    double rootChord = 0.0;    // cRoot
    double tipChord = 0.0;     // cTip
    double blockLength = 0.0;  // blocLX
    double leadingSweep = 0.0; // fLeading
    bool rightWing = false;    // rbRightWing
    std::string machineName;   // tName
    std::string hotWire;       // mHotWire
    std::string foamName;      // mName
    double cutSpeed = 0.0;     // vCut (mm/s)
    double heatPercent = 0.0;  // mHeatSpNorm
    double sMin = 0.0;         // tSvalueMin
    double sMax = 0.0;         // tSvalueMax
    double preHeat = 0.0;      // tPreHeat (s)
    double postHeat = 0.0;     // tPostHeat (s)
};

// The settings as the main window holds them now.
GcodeSettings readGcodeSettings(const CoreWindow& w);

// The program of generateGcode from settings already read.
std::string writeGcode(const GcodeSettings& s, const Coords& GX, const Coords& DX, const Coords& GY, const Coords& DY,
                       const Coords& feedRate, bool sparFlag, const LocalClock& clock = currentLocalTime);

// Writes the program for the axis positions and feeds of a projected path:
// point 0 is the origin, points 1 and 2 the approach, 3 to n - 3 the cut,
// n - 2 and n - 1 the return. The wing program (`sparFlag` false) rapids
// through the approach and return points; the spar program (`sparFlag` true)
// rises 5 mm above the working origin instead, before and after the cut.
//
// The header's texts (project file, profile, machine, wire and foam names)
// keep printable ASCII only, and are cut to their end, behind "...", where
// the line would pass the 127 characters the controller takes; the moves and
// the user's lines are written as they are.
//
// Fewer than two points give the empty text. Throws CalcError, with no text,
// for lists of different lengths, paths of two to five points, axis letters
// that are not four distinct letters of X Y Z A B C U V W, and any position
// or feed that is not finite (or a feed that is not positive).
std::string generateGcode(const CoreWindow& w, const Coords& GX, const Coords& DX, const Coords& GY, const Coords& DY,
                          const Coords& feedRate, bool sparFlag, const LocalClock& clock = currentLocalTime);

} // namespace plumex
