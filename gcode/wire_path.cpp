#include "gcode/wire_path.hpp"

#include "gcode/calc_guard.hpp"
#include "gcode/gcode_writer.hpp"
#include "gcode/kerf_paths.hpp"
#include "gcode/projection.hpp"
#include "gcode/synchronise.hpp"
#include "shaping/calc_error.hpp"
#include "shaping/debug_trace.hpp"
#include "shaping/numbers.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace plumex {

namespace {

constexpr const char* kFailureText = "Unable to interpolate profile(s) !";
constexpr const char* kAllIsOk = "<<<<   All is ok   >>>>>";
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

// The wire stops 1 mm short of the block on the way in and leaves 1 mm
// beyond its last point on the way out.
constexpr double kApproachGap = 1.0;

struct SideFields {
    const char* angleIn;
    const char* angleOut;
    const char* margin;
};

constexpr SideFields kRootFields{"angleInRoot", "angleOutRoot", "mTrailingRoot"};
constexpr SideFields kTipFields{"angleInTip", "angleOutTip", "mTrailingTip"};

double drop(double angleDegrees, double margin, double cosRot)
{
    return std::tan(angleDegrees * std::numbers::pi / 180.0) * margin * cosRot;
}

void resetResults(WingData& d)
{
    for (Coords* list : {&d.oSimRX, &d.oSimRY, &d.oSimTX, &d.oSimTY, &d.wireRX, &d.wireRY, &d.wireTX, &d.wireTY, &d.GX,
                         &d.DX, &d.GY, &d.DY, &d.feed})
        list->clear();
    d.gcode.clear();
    d.warningMsg.clear();
}

bool placedProfilesUsable(const WingData& d)
{
    return !d.pRootX.empty() && !d.pRootY.empty() && !d.pTipX.empty() && !d.pTipY.empty()
        && d.pRootX.size() == d.pRootY.size() && d.pTipX.size() == d.pTipY.size();
}

// Block to table coordinates; the tip face lies behind the root face by the
// trailing-edge sweep unless the block is turned for a delta wing.
void placeOnTable(CoreWindow& w)
{
    WingData& d = w.data;
    const double toTrailing = w.form.value("blocToTableTrailingRoot");
    const double tipShift = w.form.isChecked("cbRotDelta") ? 0.0 : -w.form.value("fTrailing");
    const double height = w.form.value("hOffset");
    const auto shifted = [](const Coords& from, double by) {
        Coords to(from);
        for (double& v : to)
            v += by;
        return to;
    };
    d.wireRX = shifted(d.oSimRX, toTrailing);
    d.wireTX = shifted(d.oSimTX, toTrailing + tipShift);
    d.wireRY = shifted(d.oSimRY, height);
    d.wireTY = shifted(d.oSimTY, height);
}

// The second wing, reflected about the block top (`top`, table coordinates)
// and run backwards, goes in front of the first, so that the wire rises
// straight from its end to the first wing's start.
void prependMirroredWing(Coords& x, Coords& y, double top)
{
    Coords mx(x.rbegin(), x.rend());
    Coords my(y.rbegin(), y.rend());
    for (double& v : my)
        v = 2.0 * top - v;
    x.insert(x.begin(), mx.begin(), mx.end());
    y.insert(y.begin(), my.begin(), my.end());
}

// From the machine origin up to the first height and across to 1 mm before
// the first point; after the last point 1 mm further out, across to X = 0
// and down to the origin.
void addApproachAndReturn(Coords& x, Coords& y)
{
    const double x0 = x.front(), y0 = y.front();
    const double xN = x.back(), yN = y.back();
    x.insert(x.begin(), {0.0, 0.0, x0 - kApproachGap});
    y.insert(y.begin(), {0.0, y0, y0});
    x.insert(x.end(), {xN - kApproachGap, 0.0, 0.0});
    y.insert(y.end(), {yN, yN, 0.0});
}

std::string numberList(const Coords& values)
{
    std::string text;
    for (double v : values)
        text += (text.empty() ? "" : ", ") + formatShortest(v);
    return text;
}

void traceTooShort(const WingData& d, const KerfPaths& k)
{
    debugTrace(d,
               "Error calculating wire ! sections root " + std::to_string(k.rootSections) + ", tip "
                   + std::to_string(k.tipSections) + ", ratios [" + numberList(k.ratios) + "]");
    debugTrace(d,
               "offset " + std::to_string(d.offsetRootX.size()) + " / " + std::to_string(d.offsetTipX.size())
                   + ", sync " + std::to_string(d.syncRX.size()) + " / " + std::to_string(d.syncTX.size())
                   + ", simplified " + std::to_string(d.oSimRX.size()) + " / " + std::to_string(d.oSimTX.size())
                   + ", wire " + std::to_string(d.wireRX.size()) + " / " + std::to_string(d.wireTX.size()));
}

// The result of `step`, with `keep` run after it, whether it returns or throws.
template <class Step, class Keep>
auto afterStep(const Step& step, const Keep& keep)
{
    try {
        auto result = step();
        keep();
        return result;
    } catch (...) {
        keep();
        throw;
    }
}

// Steps from the placed profiles to the program; throws on any failure.
void buildWingCut(CoreWindow& w)
{
    WingData& d = w.data;
    const CodedProfile root = entryExitPath(w, WingSide::Root);
    const CodedProfile tip = entryExitPath(w, WingSide::Tip);

    // Each step's paths go to the data once the next step has read them, and
    // also when that step fails.
    KerfPaths kerf = offsetBothSides(w, root, tip);
    const auto keepOffsets = [&d, &kerf] {
        d.offsetRootX = std::move(kerf.root.x), d.offsetRootY = std::move(kerf.root.y);
        d.offsetRootS = std::move(kerf.root.s);
        d.offsetTipX = std::move(kerf.tip.x), d.offsetTipY = std::move(kerf.tip.y);
        d.offsetTipS = std::move(kerf.tip.s);
    };
    SyncedPaths synced = afterStep([&] { return synchrAllSections(w, kerf.root, kerf.tip); }, keepOffsets);
    const auto keepSynced = [&d, &synced] {
        d.syncRX = std::move(synced.root.x), d.syncRY = std::move(synced.root.y);
        d.syncTX = std::move(synced.tip.x), d.syncTY = std::move(synced.tip.y);
    };
    SyncedPaths kept = afterStep([&] { return simplifyProfiles(synced.root, synced.tip); }, keepSynced);
    d.oSimRX = std::move(kept.root.x), d.oSimRY = std::move(kept.root.y);
    d.oSimTX = std::move(kept.tip.x), d.oSimTY = std::move(kept.tip.y);

    placeOnTable(w);
    if (d.wireRX.size() < 2) {
        traceTooShort(d, kerf);
        return;
    }

    if (w.form.isChecked("cbCutBoth")) {
        const double top = w.form.value("blocHZ") + w.form.value("hOffset");
        prependMirroredWing(d.wireRX, d.wireRY, top);
        prependMirroredWing(d.wireTX, d.wireTY, top);
    }
    addApproachAndReturn(d.wireRX, d.wireRY);
    addApproachAndReturn(d.wireTX, d.wireTY);

    // A right wing has its root on the left column.
    const bool rootLeft = w.form.isChecked("rbRightWing");
    const double outsideLeft = w.form.value("blocToTableLeft") + w.form.value("tableYG");
    const double outsideRight = w.form.value("blocToTableRight") + w.form.value("tableYD");
    ProjectionResult axes = rootLeft
        ? projectionAll(w, d.wireRX, d.wireTX, d.wireRY, d.wireTY, outsideLeft, d.newSpan, outsideRight)
        : projectionAll(w, d.wireTX, d.wireRX, d.wireTY, d.wireRY, outsideLeft, d.newSpan, outsideRight);
    d.GX = std::move(axes.GX), d.DX = std::move(axes.DX);
    d.GY = std::move(axes.GY), d.DY = std::move(axes.DY);
    d.warningMsg = std::move(axes.warning);
    d.feed = std::move(axes.feed);

    d.gcode = generateGcode(w, d.GX, d.DX, d.GY, d.DY, d.feed, false);
}

void showOutcome(CoreWindow& w)
{
    if (w.data.gcode.empty())
        w.data.warningMsg = kFailureText;
    // The message field may run code of the main window: hand it a copy.
    const std::string message = w.data.warningMsg;
    if (!message.empty()) {
        w.form.setTextColor("cutMsg", kRed);
        w.form.setText("cutMsg", message);
    } else {
        w.form.setTextColor("cutMsg", kGreen);
        w.form.setText("cutMsg", kAllIsOk);
    }
}

} // namespace

CodedProfile entryExitPath(const CoreWindow& w, WingSide side)
{
    const bool isRoot = side == WingSide::Root;
    const WingData& d = w.data;
    const Coords& px = isRoot ? d.pRootX : d.pTipX;
    const Coords& py = isRoot ? d.pRootY : d.pTipY;
    const Codes& ps = isRoot ? d.pRootS : d.pTipS;
    if (px.empty() || py.size() != px.size() || ps.size() != px.size())
        throw CalcError("placed profile lists are empty or of different lengths");

    const SideFields& f = isRoot ? kRootFields : kTipFields;
    const double margin = w.form.value(f.margin);
    const double entryDrop = drop(w.form.value(f.angleIn), margin, d.cosRot);
    const double exitDrop = drop(w.form.value(f.angleOut), margin, d.cosRot);
    const double notch = w.form.value("mRadSpNorm");

    CodedProfile path;
    const std::size_t n = px.size() + 4;
    path.x.reserve(n), path.y.reserve(n), path.s.reserve(n);
    const auto add = [&path](double x, double y, int code) {
        path.x.push_back(x);
        path.y.push_back(y);
        path.s.push_back(code);
    };
    add(0.0, py.front() - entryDrop, kSyncPoint);
    path.x.insert(path.x.end(), px.begin(), px.end());
    path.y.insert(path.y.end(), py.begin(), py.end());
    for (const int code : ps) // as whole numbers, whatever form they were read in
        path.s.push_back(code);
    path.s.back() = kSyncNoKerf;
    const double xL = px.back(), yL = py.back();
    add(xL - notch, yL - notch, kSyncNoKerf);
    add(xL - notch, yL, kSyncPoint);
    add(0.0, yL - exitDrop, kSyncPoint);
    return path;
}

void calculateWireProfil(CoreWindow& w)
{
    resetResults(w.data);
    if (placedProfilesUsable(w.data) && !runGuarded(w.data, "Unable to generate GCode : ", [&w] { buildWingCut(w); }))
        w.data.gcode.clear();
    showOutcome(w);
}

} // namespace plumex
