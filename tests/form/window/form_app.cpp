/*
 * Creates the QApplication on first use, then installs the form's look once through a second
 * static, and does both before newForm builds a window.
 */
#include "tests/form/window/form_app.hpp"

#include "form/form_look.hpp"

namespace plumex::form::test {

QApplication& formApp()
{
    static int argc = 1;
    static char name[] = "test_form_window";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static const bool looked = (installFormLook(), true);
    (void)looked;
    return app;
}

std::unique_ptr<FormWindow> newForm(const QString& name)
{
    formApp();
    return std::make_unique<FormWindow>(name);
}

} // namespace plumex::form::test
