// The bare form in a main window of its own, with no behaviour: for the form's
// tools and tests, which look at what setupUi builds.
#pragma once

#include "form/hot_wire_ui.hpp"

#include <QMainWindow>

namespace plumex::form {

class FormWindow : public QMainWindow, public Ui_MainWindow {
public:
    // Gives the window `name` as object name before setupUi runs, when not empty.
    explicit FormWindow(const QString& name = QString());
};

} // namespace plumex::form
