// The main window's form class Ui_MainWindow (setupUi, retranslateUi), built
// by uic from hot_wire.ui. Including this header also makes sure that the
// form's compiled-in resources (the window icon) are registered before any
// form is built.
#pragma once

#include "ui_hot_wire.h"

namespace plumex::form {

// Registers the form's resource tree with Qt; safe to call more than once.
bool registerResources();

namespace detail {
inline const bool resourcesRegistered = registerResources();
}

} // namespace plumex::form
