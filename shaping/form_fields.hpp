// How the calculation core reaches the main window's form: by object name.
//
// The main window implements this on its real widgets; the tests implement it
// on a fake with the same ranges and decimals. The core never sees a widget.
#pragma once

#include <string>
#include <string_view>

namespace plumex {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class FormFields {
public:
    virtual ~FormFields() = default;

    // A spin box's value (whole-number boxes too), as the field holds it.
    virtual double value(std::string_view name) const = 0;

    // Writes a spin box. The field rounds the value to its decimals and holds
    // it within its range, as a Qt spin box does; the value as held comes
    // back. The main window may recalculate inside this call when the held
    // value changed, so a caller must not keep references into the core's
    // data across it.
    virtual double setValue(std::string_view name, double v) = 0;

    // Check boxes, radio buttons and checkable group boxes.
    virtual bool isChecked(std::string_view name) const = 0;

    // The current index of a combo box.
    virtual int currentIndex(std::string_view name) const = 0;

    // The text of a line edit or plain-text field, UTF-8.
    virtual std::string text(std::string_view name) const = 0;

    // The text colour and the whole text of a read-only message field.
    virtual void setTextColor(std::string_view name, Rgb colour) = 0;
    virtual void setText(std::string_view name, std::string_view text) = 0;
};

} // namespace plumex
