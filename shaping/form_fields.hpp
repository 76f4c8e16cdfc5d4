// How the calculation core and the file functions reach the main window's
// form: by object name.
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
    // Replaces the whole text of a message field or a line edit; a line edit
    // emits its change signal when the text changed.
    virtual void setText(std::string_view name, std::string_view text) = 0;

    // Replaces the whole text of a plain-text editor; it emits its change
    // signal on every call, also when the text stays the same.
    virtual void setPlainText(std::string_view name, std::string_view text) = 0;

    // Check boxes and checkable group boxes take the mark and emit their
    // change signal when it changed. A radio button of an exclusive pair:
    // true checks it and clears its partner; false changes nothing (a pair
    // always has one button checked). Each button that changed emits.
    virtual void setChecked(std::string_view name, bool on) = 0;

    // Makes item `index` of a combo box current; any index outside the items
    // leaves no current item (-1). Emits the change signal when the index
    // changed.
    virtual void setCurrentIndex(std::string_view name, int index) = 0;

    // The text of a combo box's current item, UTF-8; empty when none is.
    virtual std::string currentText(std::string_view name) const = 0;

    // Makes the first item whose text equals `text` exactly current; does
    // nothing when no item has that text.
    virtual void setCurrentText(std::string_view name, std::string_view text) = 0;

    // Adds an item at `index` (held within 0 .. item count), also when an
    // item with that text exists. The current item stays the same item; in
    // an empty list the new item becomes current.
    virtual void insertItem(std::string_view name, int index, std::string_view text) = 0;
};

} // namespace plumex
