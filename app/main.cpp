// The program: the console log, the application object, the main window, and
// the event loop until the window has closed.
#include "app/build_switches.hpp"
#include "app/console_log.hpp"
#include "app/main_window.hpp"
#include "app/qt_messages.hpp"
#include "files/tk/msg_box_tk.hpp"
#include "form/form_look.hpp"

#include <QApplication>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace plumex;
    if (_debugZeq) {
        std::cout << "Debug ON\n";
    } else if (setup_std_files() == LogSetup::Logging) {
        installQtMessageLog();
    }
    useTkMsgBox();
    try {
        // Read when the application object is made: set before it, or it
        // does nothing (and Qt warns).
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
        QApplication app(argc, argv);
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
        form::installFormLook();
#ifdef PLUMEX_SHOW_MACHINE_PAGE
        // The tests' build of the program: the machine page shown.
        StartOptions options;
        options.hideOld = false;
        MainWindow window(options);
#else
        MainWindow window;
#endif
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        std::cerr << "The program could not start: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "The program could not start.\n";
    }
    return 1;
}
