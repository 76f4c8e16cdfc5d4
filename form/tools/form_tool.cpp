// Looks at the built form from outside: dumps its widget tree as
// tab-separated rows, or writes a screenshot of each page.
#include "form/form_dump.hpp"
#include "form/form_look.hpp"
#include "form/form_window.hpp"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

int dump(const plumex::form::FormWindow& window)
{
    QTextStream out(stdout);
    out << plumex::form::dumpColumns().join(QLatin1Char('\t')) << '\n';
    for (const QString& row : plumex::form::dumpForm(window))
        out << row << '\n';
    return 0;
}

// Writes one PNG per tab, numbered from 0, and prints each path once its file is saved. The first
// failure ends the run with 1 and leaves the earlier images in place.
int shots(plumex::form::FormWindow& window, const QString& folder)
{
    // mkpath also succeeds when the folder is already there, so a rerun overwrites its images.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    window.show();
    for (int i = 0; i < window.tabs->count(); ++i) {
        window.tabs->setCurrentIndex(i);
        // Lets Qt handle the pending layout and paint events of the page just selected before it
        // is grabbed.
        QApplication::processEvents();
        const QString file =
            QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(i).arg(window.tabs->widget(i)->objectName()));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Comes after the application object, which it needs, and before the window, so the form is
    // built with the final font and style.
    plumex::form::installFormLook();
    const QStringList args = QApplication::arguments();
    plumex::form::FormWindow window;
    if (args.size() == 2 && args[1] == QLatin1String("dump"))
        return dump(window);
    if (args.size() == 3 && args[1] == QLatin1String("shots"))
        return shots(window, args[2]);
    std::fprintf(stderr, "usage: %s dump | shots FOLDER\n", argv[0]);
    // 2 marks a wrong call, apart from the 1 of a failed write.
    return 2;
}
