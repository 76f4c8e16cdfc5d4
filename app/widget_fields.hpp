// The calculation core's field interface on the real widgets of a form: each
// field is found once by its object name, and every write goes through the
// widget itself, so its change signal (and whatever handler is connected to
// it) runs exactly as when the user changes it.
#pragma once

#include "shaping/form_fields.hpp"

#include <map>
#include <string>
#include <string_view>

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
    // The widget of that name as W; throws std::invalid_argument when it is
    // of another class.
    template <class W>
    W* as(std::string_view name) const;

    std::map<std::string, QWidget*, std::less<>> widgets_;
};

} // namespace plumex
