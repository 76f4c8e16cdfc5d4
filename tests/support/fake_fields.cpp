/*
 * Stands in for the program's form with an in-memory set of named fields. A static table gives
 * each field its kind, range, decimals and default, and the constructor turns the rows into live
 * fields. Reads and writes of a field's state go through one lookup that checks both name and
 * kind. Setters first bring the input to what the widget would hold, then store it, and then run
 * the callbacks, so a callback reads the new state. Some setters also append to a shared log of
 * writes, whose order tests can examine.
 */
#include "tests/support/fake_fields.hpp"

#include "shaping/numbers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace plumex::test {

using K = FieldKind;

// The table is built on the first call and shared afterwards. Rows are positional, so a new column
// value has to keep its place; columns left out at the end take their defaults. For a combo row
// the maximum is the last item index, so it must agree with the number of names in the list: 0 to
// 3 goes with four names.
const std::vector<FieldSpec>& fieldTable()
{
    // name, kind, min, max, step, decimals, default, text, radio group
    static const std::vector<FieldSpec> table = {
        // Profile shape.
        {"cRoot", K::Double, 1, 20000, 1, 1, 200},
        {"cTip", K::Double, 1, 2000, 1, 1, 150},
        {"thicknessRoot", K::Double, 1, 1000, 1, 1, 100},
        {"thicknessTip", K::Double, 1, 1000, 1, 1, 100},
        {"TEthicknessRoot", K::Double, 0, 10, 1, 1, 0},
        {"TEthicknessTip", K::Double, 0, 10, 1, 1, 0},
        {"vInvertRoot", K::Check},
        {"vInvertTip", K::Check},
        {"incidenceRoot", K::Double, -90, 90, 1, 1, 0},
        {"incidenceTip", K::Double, -90, 90, 1, 1, 0},
        {"cbReducePoints", K::Check},
        {"reducePointsCriteria", K::Double, 0.01, 0.1, 0.01, 2, 0.01},
        {"covering", K::Double, 0, 5, 1, 1, 0},
        {"cbRefinePoints", K::Check},
        {"refinePointsNbr", K::Int, 2, 202, 1, 0, 101},
        {"refinePointsRepartition", K::Double, 1, 5, 1, 1, 1},
        // Block.
        {"mTrailingRoot", K::Double, 0, 100, 1, 1, 10},
        {"mTrailingTip", K::Double, 0, 100, 1, 1, 10},
        {"mLeadingRoot", K::Double, 0, 100, 1, 1, 5},
        {"mLeadingTip", K::Double, 0, 100, 1, 1, 5},
        {"cbAlignProfiles", K::Combo, 0, 3, 1, 0, 0, "", "", "trailing edges|leading edges|upper sides|lower sides"},
        {"hProfileRoot", K::Double, 0, 500, 1, 1, 20},
        {"hProfileTip", K::Double, 0, 500, 1, 1, 20},
        {"blocHZ", K::Double, 1, 500, 1, 1, 50},
        {"angleInRoot", K::Double, -90, 90, 1, 1, 0},
        {"angleOutRoot", K::Double, -90, 90, 1, 1, 0},
        {"angleInTip", K::Double, -90, 90, 1, 1, 0},
        {"angleOutTip", K::Double, -90, 90, 1, 1, 0},
        {"gbExtraCutCmdsActive", K::Group, 0, 1, 1, 0, 1},
        {"extraCutCmds", K::PlainText},
        // Wing, table position and cut.
        {"blocLX", K::Double, 1, 1500, 1, 1, 450},
        {"fLeading", K::Double, -500, 500, 1, 1, 30},
        // Display only and never loaded: wide enough for every value the
        // placement computes (cTip + fLeading - cRoot).
        {"fTrailing", K::Double, -20500, 2500, 1, 1, -20},
        {"cbRotDelta", K::Check},
        {"cbCutBoth", K::Check},
        {"rbLeftWing", K::Radio, 0, 1, 1, 0, 1, "", "wing"},
        {"rbRightWing", K::Radio, 0, 1, 1, 0, 0, "", "wing"},
        {"rbTableToBlockLeft", K::Radio, 0, 1, 1, 0, 1, "", "tableSide"},
        {"rbTableToBlockRight", K::Radio, 0, 1, 1, 0, 0, "", "tableSide"},
        {"blocToTableLeft", K::Double, -150, 1500, 1, 1, 100},
        {"blocToTableRight", K::Double, -150, 1500, 1, 1, 0},
        {"blocToTableTrailingRoot", K::Double, 0, 500, 1, 1, 50},
        {"hOffset", K::Double, 0, 500, 1, 1, 10},
        {"vCut", K::Double, 0.1, 10, 1, 1, 2},
        {"vUseFoamParam", K::Check, 0, 1, 1, 0, 1},
        {"vHeat", K::Double, 0, 100, 1, 1, 80},
        {"sparCommand", K::Line, 0, 0, 1, 0, 0, "C; -90;=; 5;=; 10;="},
        {"cutMsg", K::Message},
        // Machine.
        {"tableYY", K::Double, 1, 1500, 1, 1, 600},
        {"tableYG", K::Double, 0, 200, 1, 1, 20},
        {"tableYD", K::Double, 0, 200, 1, 1, 20},
        {"MaxDiag", K::Double, 0, 2000, 1, 1, 750},
        {"cMaxY", K::Double, 1, 1000, 1, 1, 500},
        {"cMaxZ", K::Double, 1, 500, 1, 1, 400},
        {"vMaxY", K::Double, 1, 100, 1, 1, 10},
        {"vMaxZ", K::Double, 0.1, 100, 1, 1, 5},
        {"tSvalueMin", K::Double, 0, 10000, 1, 0, 0},
        {"tSvalueMax", K::Double, 0, 10000, 1, 0, 1000},
        {"gCodeLetters", K::Line, 0, 0, 1, 0, 0, "XYAZ"},
        {"gCodeStart1", K::Line},
        {"gCodeStart2", K::Line},
        {"gCodeStart3", K::Line},
        {"gCodeStart4", K::Line},
        {"gCodeEnd1", K::Line},
        {"gCodeEnd2", K::Line},
        {"gCodeEnd3", K::Line},
        {"gCodeEnd4", K::Line},
        {"tPreHeat", K::Double, 0.1, 20, 1, 1, 5},
        {"tPostHeat", K::Double, 0.1, 100, 1, 1, 2},
        {"tHeatingMax", K::Double, 0, 100, 1, 1, 100},
        {"tName", K::Line, 0, 0, 1, 0, 0, "CNC name"},
        {"tComPort", K::Combo, 0, 0, 1, 0, 0, "", "", "Select port"},
        {"tBaudrate", K::Combo, 0, 4, 1, 0, 0, "", "", "9600|19200|38400|57600|115200"},
        // Foam.
        {"mSpeedNorm", K::Double, 1, 15, 1, 1, 2},
        {"mSpeedHalf", K::Double, 0, 100, 1, 1, 1},
        {"mSpeedMin", K::Double, 0.1, 10, 0.1, 1, 0.5},
        {"mSpeedMax", K::Double, 0.1, 10, 0.1, 1, 2.5},
        {"mRadSpNorm", K::Double, 0.1, 10, 0.1, 1, 0.8},
        {"mRadSpHalf", K::Double, 0.1, 10, 0.1, 1, 1.5},
        {"mHeatSpNorm", K::Double, 1, 100, 1, 1, 80},
        {"mHotWire", K::Line, 0, 0, 1, 0, 0, "NiCr, 800 mm x 0.3 mm, 24 V"},
        {"mName", K::Line, 0, 0, 1, 0, 0, "Foam name"},
        // Guillotine.
        {"gCuttingSpeed", K::Double, 0.1, 10, 1, 1, 2},
        {"gHeating", K::Double, 0, 100, 1, 1, 50},
        {"gUseFoamParam", K::Check, 0, 1, 1, 0, 1},
        // Project page.
        {"cbLanguage", K::Combo, 0, 1, 1, 0, 0, "", "", "English|French"},
    };
    return table;
}

double spinBoxHeld(double v, int decimals, double minimum, double maximum)
{
    // Round the exact binary value at `decimals` places, ties away from zero:
    // the digits of the exact expansion decide, not a scaled product.
    std::array<char, 1600> buf;
    // A double needs at most 1074 decimal places, so 1100 prints it exactly and no rounding
    // happens here. The largest one has 309 digits before the point, which still fits the buffer.
    // The sign is left off so that ties move away from zero on both sides.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, 1100);
    std::string exact(buf.data(), ec == std::errc() ? end : buf.data());
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + static_cast<std::size_t>(decimals));
    // Looks at the first digit that was cut off. For 2.25 with one decimal, the kept text is 2.2
    // and the next digit is 5, so the value goes up. The sum below is rounded again because adding
    // a power of ten can leave binary noise, as 0.2 + 0.1 does.
    const bool up = exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    double held = 0.0;
    std::from_chars(kept.data(), kept.data() + kept.size(), held);
    if (up)
        held = roundDecimals(held + std::pow(10.0, -decimals), decimals);
    if (v < 0)
        held = -held;
    // Qt holds the range bounds rounded to the decimals as well.
    const double lo = roundDecimals(minimum, decimals);
    const double hi = roundDecimals(maximum, decimals);
    // Limiting comes last, so a chord of 2500 for cTip is held as 2000.
    return std::clamp(held, lo, hi);
}

FakeFields::FakeFields()
{
    for (const FieldSpec& s : fieldTable()) {
        Field f{s, s.value, s.text, {}, {}};
        if (s.kind == K::Combo) {
            // One item per index of the range; texts where the row names them.
            f.items.assign(static_cast<std::size_t>(s.maximum) + 1, std::string());
            // Names are handed out from left to right. The last one has no bar after it, so it
            // takes the remaining text and empties the list, which ends the loop. Items without a
            // name keep an empty text.
            std::string_view names = s.items;
            for (std::size_t i = 0; !names.empty() && i < f.items.size(); ++i) {
                const std::size_t bar = names.find('|');
                f.items[i] = std::string(names.substr(0, bar));
                names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
            }
        }
        fields_.emplace(s.name, std::move(f));
    }
}

FakeFields::Field& FakeFields::field(std::string_view name, std::initializer_list<FieldKind> kinds)
{
    // The cast to const selects the other overload; without it this function would call itself
    // forever. Removing const from the result is allowed because this object is not const here.
    return const_cast<Field&>(std::as_const(*this).field(name, kinds));
}

// An unknown name and a field of the wrong kind raise different exceptions, so a misspelt name in
// a test can be told from a call that does not suit the widget.
const FakeFields::Field& FakeFields::field(std::string_view name, std::initializer_list<FieldKind> kinds) const
{
    auto it = fields_.find(name);
    if (it == fields_.end())
        throw std::out_of_range("no form field named " + std::string(name));
    if (std::find(kinds.begin(), kinds.end(), it->second.spec.kind) == kinds.end())
        throw std::invalid_argument("form field " + std::string(name) + " is not of that kind");
    return it->second;
}

// Unlike the lookup above, this accepts a field of any kind.
const FieldSpec& FakeFields::spec(std::string_view name) const
{
    auto it = fields_.find(name);
    if (it == fields_.end())
        throw std::out_of_range("no form field named " + std::string(name));
    return it->second.spec;
}

double FakeFields::value(std::string_view name) const { return field(name, {K::Double, K::Int}).number; }

double FakeFields::setValue(std::string_view name, double v)
{
    Field& f = field(name, {K::Double, K::Int});
    const double held = spinBoxHeld(v, f.spec.decimals, f.spec.minimum, f.spec.maximum);
    const bool changed = held != f.number;
    f.number = held;
    // Logged before the callback, so writes made inside the callback follow the one that caused
    // them.
    writes.push_back(std::string(name) + "=" + formatShortest(held));
    if (changed && onValueChanged)
        onValueChanged(name);
    return held;
}

bool FakeFields::isChecked(std::string_view name) const
{
    return field(name, {K::Check, K::Radio, K::Group}).number != 0;
}

int FakeFields::currentIndex(std::string_view name) const { return static_cast<int>(field(name, {K::Combo}).number); }

std::string FakeFields::text(std::string_view name) const
{
    return field(name, {K::Line, K::PlainText, K::Message}).text;
}

void FakeFields::setTextColor(std::string_view name, Rgb colour)
{
    field(name, {K::Message}).colour = colour;
    writes.push_back(std::string(name) + ":color");
}

void FakeFields::notify(std::string_view name) const
{
    if (onChanged)
        onChanged(name);
}

// Messages are treated as output: each write is logged, even with the same text, and no change is
// notified. Line and plain-text fields do the opposite, with no log entry and a notification only
// when the text differs.
void FakeFields::setText(std::string_view name, std::string_view text)
{
    Field& f = field(name, {K::Line, K::PlainText, K::Message});
    const bool changed = f.text != text;
    f.text = std::string(text);
    if (f.spec.kind == K::Message)
        writes.push_back(std::string(name) + ":text");
    else if (changed)
        notify(name);
}

// Notifies even when the text is unchanged, which setText does not do.
void FakeFields::setPlainText(std::string_view name, std::string_view text)
{
    field(name, {K::PlainText}).text = std::string(text);
    notify(name);
}

// Setting the state a field already has does nothing and notifies nobody.
void FakeFields::setChecked(std::string_view name, bool on)
{
    Field& f = field(name, {K::Check, K::Radio, K::Group});
    if (f.number == (on ? 1 : 0))
        return;
    if (f.spec.kind == K::Radio) {
        if (!on)
            return; // an exclusive set is changed by checking another member
        // The other members of the group are switched off and notified before this one goes on.
        // Checking rbRightWing at the start clears rbLeftWing first; its callback sees neither
        // checked. The tableSide pair belongs to another group and stays as it is.
        for (auto& [other, g] : fields_) {
            if (&g != &f && g.number != 0 && g.spec.kind == K::Radio
                && std::string_view(g.spec.radioGroup) == f.spec.radioGroup) {
                g.number = 0;
                notify(other);
            }
        }
    }
    f.number = on ? 1 : 0;
    notify(name);
}

void FakeFields::setCurrentIndex(std::string_view name, int index)
{
    Field& f = field(name, {K::Combo});
    const int count = static_cast<int>(f.items.size());
    // An index outside the list means no selection, held as -1, for which currentText returns an
    // empty string.
    const int held = (index >= 0 && index < count) ? index : -1;
    if (held == f.number)
        return;
    f.number = held;
    notify(name);
}

std::string FakeFields::currentText(std::string_view name) const
{
    const Field& f = field(name, {K::Combo});
    return f.number < 0 ? std::string() : f.items[static_cast<std::size_t>(f.number)];
}

// A text that is not in the list leaves the selection alone; with equal texts the first one is
// chosen.
void FakeFields::setCurrentText(std::string_view name, std::string_view text)
{
    const Field& f = field(name, {K::Combo});
    const auto it = std::find(f.items.begin(), f.items.end(), text);
    if (it != f.items.end())
        setCurrentIndex(name, static_cast<int>(it - f.items.begin()));
}

// An index outside the list is moved to the nearest end. Inserting at or before the current item
// shifts its index: with item 1 current, an insertion at 0 makes it 2 and notifies, though the
// selected text is the same. An insertion after the current item is silent, as is one into a
// filled list with no selection.
void FakeFields::insertItem(std::string_view name, int index, std::string_view text)
{
    Field& f = field(name, {K::Combo});
    const int count = static_cast<int>(f.items.size());
    const int at = std::clamp(index, 0, count);
    f.items.insert(f.items.begin() + at, std::string(text));
    if (count == 0) {
        f.number = 0; // the first item of an empty list becomes current
        notify(name);
    } else if (f.number >= at) {
        ++f.number; // the same item stays current at its new index
        notify(name);
    }
}

// Returns a copy, so changing the result does not affect the field.
std::vector<std::string> FakeFields::items(std::string_view name) const { return field(name, {K::Combo}).items; }

Rgb FakeFields::textColor(std::string_view name) const { return field(name, {K::Message}).colour; }

} // namespace plumex::test
