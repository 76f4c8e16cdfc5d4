// The form fields that the project, material and machine files store: one
// row per key, in the order the writer writes them, naming the form field it
// is stored from and read into and the kind that gives its text form.
//
// Every reader and writer of those files reaches the form through this table.
#pragma once

#include "files/settings_file.hpp"
#include "shaping/form_fields.hpp"

#include <span>
#include <string>
#include <string_view>

namespace plumex {

enum class StoredKind {
    Decimal,    // decimal spin box: number text; read as a number into setValue
    Integer,    // integer spin box: integer text; read as an integer into setValue
    Flag,       // check box, checkable group box, radio button: "1" or "0"
    ComboIndex, // combo box by position: the current index ("-1" for none)
    ComboText,  // combo box by text: made current when an item has the text
    PortName,   // the port list: inserted as its first item, then made current
    Line,       // line edit
    PlainText,  // multi-line text editor
};

struct StoredField {
    std::string_view key;   // as the file format names it; written in lower case
    std::string_view field; // object name of the form field
    StoredKind kind;
    bool loaded = true; // false: written for the reader's information only
};

struct StoredSection {
    std::string_view name;
    std::span<const StoredField> fields;
};

// The form sections of a project file, in file order: "Transform", "Bloc",
// "Material", "Table", "Cut", "Guillotine" ("Profil" holds no form field).
std::span<const StoredSection> projectFormSections();

// One of them by name; throws std::out_of_range for another name.
const StoredSection& storedSection(std::string_view name);

// Adds the section to the file and sets every key from the form, in table
// order. Throws SettingsError when a text cannot be stored.
void writeSection(SettingsFile& file, const FormFields& form, const StoredSection& section);

// Sets the section's loaded fields from the file, in table order, each key in
// its own guard: a key that is missing or unreadable leaves its field as it
// was. Every set goes through the field's own setter, so a field that changes
// emits its change signal at once.
void readSection(const SettingsFile& file, FormFields& form, const StoredSection& section);

// Runs one reading step; a missing or unreadable key only skips that step.
template <class Step>
void guarded(Step&& step)
{
    try {
        step();
    } catch (const SettingsError&) {
    }
}

// The integer text of the settings files: "101", "0", "-1".
std::string integerText(long long v);

} // namespace plumex
