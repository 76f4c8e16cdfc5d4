/*
 * Moves values between form fields and the settings file through constant tables, one per section.
 * Writing walks a section's rows and turns each field into text with storedText; reading walks the
 * same rows and hands each loaded one to load, which parses the text and calls the field's setter.
 * The two switches mirror each other, so a new StoredKind needs a case in both. Row order matters
 * twice: it is the key order in the file and the order in which fields are set.
 */
#include "files/settings_fields.hpp"

#include "shaping/numbers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace plumex {

namespace {

using K = StoredKind;

// Key and field name differ in the last four rows, such as "smooth" for cbRefinePoints. The key
// belongs to the file format and the second name to the form, so renaming a widget must change
// only the second column.
constexpr StoredField kTransform[] = {
    {"cRoot", "cRoot", K::Decimal},
    {"cTip", "cTip", K::Decimal},
    {"incidenceRoot", "incidenceRoot", K::Decimal},
    {"thicknessRoot", "thicknessRoot", K::Decimal},
    {"TEthicknessRoot", "TEthicknessRoot", K::Decimal},
    {"vInvertRoot", "vInvertRoot", K::Flag},
    {"incidenceTip", "incidenceTip", K::Decimal},
    {"thicknessTip", "thicknessTip", K::Decimal},
    {"TEthicknessTip", "TEthicknessTip", K::Decimal},
    {"vInvertTip", "vInvertTip", K::Flag},
    {"covering", "covering", K::Decimal},
    {"smooth", "cbRefinePoints", K::Flag},
    {"nbrPoints", "refinePointsNbr", K::Integer},
    {"repartition", "refinePointsRepartition", K::Decimal},
    {"reducePoints", "cbReducePoints", K::Flag},
};

// cbAlignProfiles is stored by position, so reordering its items would change what existing files
// select.
constexpr StoredField kBloc[] = {
    {"blocLX", "blocLX", K::Decimal},
    {"blocHZ", "blocHZ", K::Decimal},
    {"fLeading", "fLeading", K::Decimal},
    // Derived by the main window from the chords and the leading-edge sweep.
    {"fTrailing", "fTrailing", K::Decimal, false},
    {"mLeadingRoot", "mLeadingRoot", K::Decimal},
    {"mTrailingRoot", "mTrailingRoot", K::Decimal},
    {"mLeadingTip", "mLeadingTip", K::Decimal},
    {"mTrailingTip", "mTrailingTip", K::Decimal},
    {"cbCutBoth", "cbCutBoth", K::Flag},
    {"cbRotDelta", "cbRotDelta", K::Flag},
    // Each pair is read first button first; see the radio rules of FormFields.
    {"rbLeftWing", "rbLeftWing", K::Flag},
    {"rbRightWing", "rbRightWing", K::Flag},
    {"rbTableToBlockLeft", "rbTableToBlockLeft", K::Flag},
    {"rbTableToBlockRight", "rbTableToBlockRight", K::Flag},
    {"blocToTableLeft", "blocToTableLeft", K::Decimal},
    {"blocToTableRight", "blocToTableRight", K::Decimal},
    {"blocToTableTrailingRoot", "blocToTableTrailingRoot", K::Decimal},
    {"hOffset", "hOffset", K::Decimal},
    {"hProfileRoot", "hProfileRoot", K::Decimal},
    {"hProfileTip", "hProfileTip", K::Decimal},
    {"cbAlignProfiles", "cbAlignProfiles", K::ComboIndex},
    {"angleInRoot", "angleInRoot", K::Decimal},
    {"angleInTip", "angleInTip", K::Decimal},
    {"angleOutRoot", "angleOutRoot", K::Decimal},
    {"angleOutTip", "angleOutTip", K::Decimal},
    {"gbExtraCutCmdsActive", "gbExtraCutCmdsActive", K::Flag},
    {"extraCutCommands", "extraCutCmds", K::PlainText},
};

constexpr StoredField kMaterial[] = {
    {"mSpeedNorm", "mSpeedNorm", K::Decimal},   {"mSpeedHalf", "mSpeedHalf", K::Decimal},
    {"mSpeedMin", "mSpeedMin", K::Decimal},     {"mSpeedMax", "mSpeedMax", K::Decimal},
    {"mRadSpNorm", "mRadSpNorm", K::Decimal},   {"mRadSpHalf", "mRadSpHalf", K::Decimal},
    {"mHeatSpNorm", "mHeatSpNorm", K::Decimal}, {"mName", "mName", K::Line},
    {"mHotWire", "mHotWire", K::Line},
};

// vCut also stands in kCut for the same form field; get looks a key up within its section, so the
// two entries do not collide.
constexpr StoredField kTable[] = {
    {"tableYY", "tableYY", K::Decimal},
    {"tableYG", "tableYG", K::Decimal},
    {"tableYD", "tableYD", K::Decimal},
    {"MaxDiag", "MaxDiag", K::Decimal},
    {"cMaxY", "cMaxY", K::Decimal},
    {"cMaxZ", "cMaxZ", K::Decimal},
    {"vMaxY", "vMaxY", K::Decimal},
    {"vMaxZ", "vMaxZ", K::Decimal},
    {"tHeatingMax", "tHeatingMax", K::Decimal},
    {"tSvalueMin", "tSvalueMin", K::Decimal},
    {"tSvalueMax", "tSvalueMax", K::Decimal},
    {"tName", "tName", K::Line},
    {"tComPort", "tComPort", K::PortName},
    {"tBaudrate", "tBaudrate", K::ComboText},
    {"tPreHeat", "tPreHeat", K::Decimal},
    {"tPostHeat", "tPostHeat", K::Decimal},
    // The cutting speed travels with the machine but is taken from "Cut".
    {"vCut", "vCut", K::Decimal, false},
    {"gCodeStart1", "gCodeStart1", K::Line},
    {"gCodeStart2", "gCodeStart2", K::Line},
    {"gCodeStart3", "gCodeStart3", K::Line},
    {"gCodeStart4", "gCodeStart4", K::Line},
    {"gCodeEnd1", "gCodeEnd1", K::Line},
    {"gCodeEnd2", "gCodeEnd2", K::Line},
    {"gCodeEnd3", "gCodeEnd3", K::Line},
    {"gCodeEnd4", "gCodeEnd4", K::Line},
    {"gCodeLetters", "gCodeLetters", K::Line},
};

constexpr StoredField kCut[] = {
    {"vCut", "vCut", K::Decimal},
    {"vHeat", "vHeat", K::Decimal},
    {"vUseFoamParam", "vUseFoamParam", K::Flag},
};

constexpr StoredField kGuillotine[] = {
    {"gCuttingSpeed", "gCuttingSpeed", K::Decimal},
    {"gHeating", "gHeating", K::Decimal},
    {"gUseFoamParam", "gUseFoamParam", K::Flag},
};

// The spans view the static arrays above, so copies of a StoredSection stay valid for the whole
// run. This is the writing order; the project reader picks the sections by name in an order of its
// own.
constexpr std::array<StoredSection, 6> kSections = {{
    {"Transform", kTransform},
    {"Bloc", kBloc},
    {"Material", kMaterial},
    {"Table", kTable},
    {"Cut", kCut},
    {"Guillotine", kGuillotine},
}};

// Gives the text that load reads back for the same kind. Integer rounds to the nearest whole
// number first, so 100 is stored as "100" and not in the decimal form.
std::string storedText(const FormFields& form, const StoredField& f)
{
    switch (f.kind) {
    case K::Decimal:
        return formatShortest(form.value(f.field));
    case K::Integer:
        return integerText(std::llround(form.value(f.field)));
    case K::Flag:
        return form.isChecked(f.field) ? "1" : "0";
    case K::ComboIndex:
        return integerText(form.currentIndex(f.field));
    case K::ComboText:
    case K::PortName:
        return form.currentText(f.field);
    case K::Line:
    case K::PlainText:
        return form.text(f.field);
    }
    return {};
}

// The text is fetched and parsed before the setter is called, so a SettingsError from the file
// leaves the field untouched; readSection catches it.
void load(const SettingsFile& file, std::string_view section, FormFields& form, const StoredField& f)
{
    switch (f.kind) {
    case K::Decimal: {
        // A spin box cannot hold what is no finite number; the field keeps
        // its value rather than jumping to one end of its range.
        const double v = file.getNumber(section, f.key);
        // getNumber accepts the words for infinity and not-a-number without throwing, so the guard
        // alone would not stop them.
        if (std::isfinite(v))
            form.setValue(f.field, v);
        return;
    }
    case K::Integer:
        form.setValue(f.field, file.getInteger(section, f.key));
        return;
    case K::Flag:
        // Any whole number other than 0 checks the button, so "2" counts like "1"; a word such as
        // "true" throws and changes nothing.
        form.setChecked(f.field, file.getInteger(section, f.key) != 0);
        return;
    case K::ComboIndex:
        form.setCurrentIndex(f.field, file.getInteger(section, f.key));
        return;
    case K::ComboText:
        form.setCurrentText(f.field, file.get(section, f.key));
        return;
    case K::PortName:
        // Two steps, each guarded: the stored port becomes the first item,
        // then the (first) item of that text is made current.
        form.insertItem(f.field, 0, file.get(section, f.key));
        guarded([&] { form.setCurrentText(f.field, file.get(section, f.key)); });
        return;
    case K::Line:
        form.setText(f.field, file.get(section, f.key));
        return;
    case K::PlainText:
        form.setPlainText(f.field, file.get(section, f.key));
        return;
    }
}

} // namespace

std::span<const StoredSection> projectFormSections() { return kSections; }

const StoredSection& storedSection(std::string_view name)
{
    for (const StoredSection& s : kSections)
        if (s.name == name)
            return s;
    // This is no SettingsError, so guarded does not swallow it: a wrong name is a mistake in the
    // program, not in a file.
    throw std::out_of_range("no stored section " + std::string(name));
}

void writeSection(SettingsFile& file, const FormFields& form, const StoredSection& section)
{
    // The section must exist before the first set, which throws for an unknown one.
    file.addSection(section.name);
    for (const StoredField& f : section.fields)
        file.set(section.name, f.key, storedText(form, f));
}

void readSection(const SettingsFile& file, FormFields& form, const StoredSection& section)
{
    // If the whole section is missing, get throws for each row in turn and every field keeps its
    // value.
    for (const StoredField& f : section.fields)
        if (f.loaded)
            guarded([&] { load(file, section.name, form, f); });
}

std::string integerText(long long v)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the buffer always suffices
    // and ec needs no check. to_chars writes no terminating zero, hence the length comes from end.
    std::array<char, 24> buf;
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), end);
}

} // namespace plumex
