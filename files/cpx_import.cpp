/*
 * Brings a wing file into the main window in three stages. The lines are first parsed into a root
 * and a tip side in file units, then both sides are measured and scaled to chord 1, and last the
 * result goes into the core's data and the form. The first two stages work on their own copies and
 * give nothing on failure, so the wing in the window is replaced only after both have succeeded.
 */
#include "files/cpx_import.hpp"

#include "files/codepage.hpp"
#include "files/msg_box.hpp"
#include "files/profile_import_text.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plumex {

namespace {

enum class Section { None, Root, Tip };

bool isPointNumber(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends one "x:y:flags" point to a side. All three numbers are read before the first push, so a
// bad line cannot leave the lists at different lengths. Parts after the third are ignored.
bool readPoint(std::string_view value, ComplexesSide& side)
{
    const std::vector<std::string_view> parts = splitAt(value, ':');
    if (parts.size() < 3)
        return false;
    const auto x = parseDouble(trimmed(parts[0]));
    const auto y = parseDouble(trimmed(parts[1]));
    const auto flags = parseInt(trimmed(parts[2]));
    if (!x || !y || !flags)
        return false;
    // Keeps the one bit that marks a synchronisation point: flags 6 gives 4, flags 3 gives 0.
    const int code = *flags & 4;
    side.profile.x.push_back(*x);
    side.profile.y.push_back(*y);
    side.profile.s.push_back(code);
    if (code == 4)
        ++side.nbrSynchro;
    return true;
}

// Leading edge, chord and height of one side; nothing without a chord.
struct Dimensions {
    std::size_t leadingEdge = 0;
    double chord = 0.0;
    double height = 0.0;
};

std::optional<Dimensions> dimensionsOf(const ComplexesSide& side)
{
    if (side.profile.x.empty())
        return std::nullopt;
    const auto low = std::min_element(side.profile.x.begin(), side.profile.x.end());
    const double chord = *std::max_element(side.profile.x.begin(), side.profile.x.end()) - *low;
    // Written as a negation so that a chord that is not a number is refused too, along with 0.
    if (!(chord > 0.0) || !std::isfinite(chord))
        return std::nullopt;
    // The height is the middle of the first and last Y: 2 and 4 give 3. The sum can overflow,
    // hence the test that follows.
    const double height = (side.profile.y.front() + side.profile.y.back()) / 2.0;
    if (!std::isfinite(height))
        return std::nullopt;
    return Dimensions{static_cast<std::size_t>(low - side.profile.x.begin()), chord, height};
}

// False when a scaled value overflows.
bool scale(ComplexesSide& side, double shift, double height, double chord)
{
    bool finite = true;
    // The assignment stands before "&& finite", so the remaining values are still scaled after one
    // has overflowed.
    for (double& v : side.profile.x)
        finite = std::isfinite(v = (v - shift) / chord) && finite;
    for (double& v : side.profile.y)
        finite = std::isfinite(v = (v - height) / chord) && finite;
    return finite;
}

} // namespace

std::optional<ComplexesFile> parseComplexes(std::string_view bytes)
{
    const std::string text = droppedUndefinedBytes(bytes);
    ComplexesFile file;
    Section section = Section::None;
    for (const TextLine& line : splitTextLines(text)) {
        // A section header counts only when a line break ends it. A header that comes again goes
        // on adding to the same side.
        if (line.ended && line.text == "[Emplanture]") {
            section = Section::Root;
            continue;
        }
        if (line.ended && line.text == "[Saumon]") {
            section = Section::Tip;
            continue;
        }
        const std::vector<std::string_view> parts = splitAt(line.text, '=');
        if (parts.size() < 2)
            continue;
        const std::string_view key = parts[0];
        const std::string_view value = parts[1];
        // The span is taken wherever it stands, even before the first section header, and a later
        // one replaces it.
        if (key == "Ecartement") {
            const auto span = parseDouble(trimmed(value));
            if (!span)
                return std::nullopt;
            file.span = *span;
            continue;
        }
        if (section == Section::None)
            continue;
        ComplexesSide& side = section == Section::Root ? file.root : file.tip;
        if (key == "NomFichier")
            side.name = cp1252ToUtf8Lossy(value);
        else if (isPointNumber(key) && !readPoint(value, side))
            return std::nullopt;
    }
    return file;
}

std::optional<ComplexesWing> shapeComplexes(ComplexesFile file)
{
    ComplexesWing wing;
    wing.root = std::move(file.root);
    wing.tip = std::move(file.tip);
    // With 3 marks on both sides the codes stay; with 3 and 2, or with none, both code lists
    // become empty while the points remain.
    if (wing.root.nbrSynchro == 0 || wing.root.nbrSynchro != wing.tip.nbrSynchro) {
        wing.root.profile.s.clear();
        wing.tip.profile.s.clear();
    }
    // Measured before scaling, because chords, heights and sweep are handed on in file units.
    const auto root = dimensionsOf(wing.root);
    const auto tip = dimensionsOf(wing.tip);
    if (!root || !tip)
        return std::nullopt;
    wing.rootChord = root->chord;
    wing.tipChord = tip->chord;
    wing.sweep = wing.tip.profile.x[tip->leadingEdge] - wing.root.profile.x[root->leadingEdge];
    wing.hRoot = root->height;
    wing.hTip = tip->height;
    // The root is divided by its chord without a shift, while the tip is first moved back by the
    // sweep. With the root starting at X 0 and the tip running from 30 to 80, the sweep is 30, the
    // chord 50, and the tip ends up from 0 to 1.
    if (!std::isfinite(wing.sweep) || !scale(wing.root, 0.0, wing.hRoot, wing.rootChord)
        || !scale(wing.tip, wing.sweep, wing.hTip, wing.tipChord))
        return std::nullopt;
    return wing;
}

void loadComplexes(FilesWindow& w, const std::string& path)
{
    if (path.empty())
        return;
    const auto fail = [] { MsgBox("File error", "Invalid format, empty or corrupted file", 0); };
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return fail();
    auto file = parseComplexes(*bytes);
    if (!file)
        return fail();
    // The path is remembered once the file parses, even if shaping then fails.
    w.files.lastComplexesFileName = path;
    // Copied out here because the next line moves the file's content away.
    const std::optional<double> span = file->span;
    auto wing = shapeComplexes(std::move(*file));
    if (!wing)
        return fail();

    // The profiles go in before any field is set; the other way round the handlers would run on
    // the previous wing.
    WingData& data = w.core.data;
    data.oRootX = std::move(wing->root.profile.x);
    data.oRootY = std::move(wing->root.profile.y);
    data.oRootS = std::move(wing->root.profile.s);
    data.oTipX = std::move(wing->tip.profile.x);
    data.oTipY = std::move(wing->tip.profile.y);
    data.oTipS = std::move(wing->tip.profile.s);
    data.nameRoot = std::move(wing->root.name);
    data.nameTip = std::move(wing->tip.name);

    // Each field runs its change handler on the new profiles.
    FormFields& form = w.core.form;
    // Without a span in the file the field keeps its value.
    if (span)
        form.setValue("blocLX", *span);
    form.setValue("cRoot", wing->rootChord);
    form.setValue("cTip", wing->tipChord);
    // Thickness and incidence do not come from the file. Fixed values replace them so that those
    // of the previous wing do not carry over.
    form.setValue("thicknessRoot", 100);
    form.setValue("thicknessTip", 100);
    form.setValue("incidenceRoot", 0);
    form.setValue("incidenceTip", 0);
    form.setValue("fLeading", wing->sweep);
    form.setValue("hProfileRoot", wing->hRoot);
    form.setValue("hProfileTip", wing->hTip);
}

} // namespace plumex
