/*
 * Names the window before setupUi, which fills only an empty object name.
 */
#include "form/form_window.hpp"

namespace plumex::form {

FormWindow::FormWindow(const QString& name)
{
    if (!name.isEmpty())
        setObjectName(name);
    setupUi(this);
}

} // namespace plumex::form
