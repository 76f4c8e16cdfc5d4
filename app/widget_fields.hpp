// The calculation core's field interface on the real widgets of a form: each
// field is found once by its object name, and every write goes through the
// widget itself, so its change signal (and whatever handler is connected to
// it) runs exactly as when the user changes it.
#pragma once

#include "shaping/form_fields.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class QWidget;

namespace plumex {

class WidgetFields : public FormFields {
public:
    // Every named widget under `form` (the form itself included); the
    // widgets must outlive this object.
    explicit WidgetFields(QWidget& form);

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

    // The widget of that name; throws std::out_of_range when there is none.
    QWidget* widget(std::string_view name) const;

private:
    // The classes the fields come in, told once when the form is read.
    enum class Kind { DoubleSpin, IntSpin, Button, GroupBox, Combo, LineEdit, PlainText, RichText, Label, Other };

    struct Field {
        QWidget* widget = nullptr;
        Kind kind = Kind::Other;
    };

    // Looks names up without making a string of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    // The field of that name; throws std::out_of_range when there is none.
    const Field& field(std::string_view name) const;

    // The widget of that name as W, when it is of kind `kind`; throws
    // std::invalid_argument when it is of another class.
    template <class W>
    W* as(std::string_view name, Kind kind) const;

    std::unordered_map<std::string, Field, NameHash, std::equal_to<>> fields_;
};

} // namespace plumex
