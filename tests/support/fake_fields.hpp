// A stand-in for the main window's form: every field the calculation core
// reads or writes, with the form's ranges, decimals and defaults.
#pragma once

#include "shaping/form_fields.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plumex::test {

enum class FieldKind { Double, Int, Check, Radio, Group, Combo, Line, PlainText, Message };

struct FieldSpec {
    const char* name;
    FieldKind kind;
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    int decimals = 1;
    double value = 0;            // spin boxes; 0/1 for checks; index for combos
    const char* text = "";       // line edits and plain text
    const char* radioGroup = ""; // radio buttons of one exclusive set
    const char* items = "";      // combo box items, parted by '|'
};

// Every field of the form that the calculation core and the files touch.
const std::vector<FieldSpec>& fieldTable();

// How a Qt spin box with `decimals` decimals holds a written value: rounded
// from the exact binary value (ties away from zero), then held within range.
double spinBoxHeld(double v, int decimals, double minimum, double maximum);

class FakeFields : public FormFields {
public:
    FakeFields();

    double value(std::string_view name) const override;
    double setValue(std::string_view name, double v) override;
    bool isChecked(std::string_view name) const override;
    int currentIndex(std::string_view name) const override;
    std::string text(std::string_view name) const override;
    void setTextColor(std::string_view name, Rgb colour) override;
    void setText(std::string_view name, std::string_view text) override;
    void setPlainText(std::string_view name, std::string_view text) override;
    void setChecked(std::string_view name, bool on) override;
    void setCurrentIndex(std::string_view name, int index) override;
    std::string currentText(std::string_view name) const override;
    void setCurrentText(std::string_view name, std::string_view text) override;
    void insertItem(std::string_view name, int index, std::string_view text) override;

    // Test-side controls.
    Rgb textColor(std::string_view name) const;
    std::vector<std::string> items(std::string_view name) const;
    const FieldSpec& spec(std::string_view name) const;

    // Called after a spin box's held value changed through setValue, as the
    // main window's change signal would be.
    std::function<void(std::string_view)> onValueChanged;

    // Called after every other change signal, as the main window's handler
    // would be: a check mark that changed, a combo box's current index that
    // changed, a line edit's text that changed, and every plain-text set.
    std::function<void(std::string_view)> onChanged;

    // Every write through the core interface, in order ("name=value" for
    // spin boxes, "name:color" and "name:text" for message fields).
    std::vector<std::string> writes;

private:
    struct Field {
        FieldSpec spec;
        double number = 0;
        std::string text;
        Rgb colour;
        std::vector<std::string> items;
    };
    void notify(std::string_view name) const;
    Field& field(std::string_view name, std::initializer_list<FieldKind> kinds);
    const Field& field(std::string_view name, std::initializer_list<FieldKind> kinds) const;

    std::map<std::string, Field, std::less<>> fields_;
};

} // namespace plumex::test
