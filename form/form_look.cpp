/*
 * Sets the application's font and widget style. installFormLook first settles the font, using
 * Tahoma when it is installed or can be registered from a file and a substitute otherwise, then
 * applies Fusion. A QApplication must exist before either call.
 */
#include "form/form_look.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

namespace plumex::form {
namespace {

constexpr const char* kFormFamily = "Tahoma";
constexpr const char* kFallbackFamily = "Liberation Sans";

// Where Debian's fonts-wine puts its metric-compatible Tahoma.
constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

bool hasFamily(const QString& family) { return QFontDatabase().families().contains(family, Qt::CaseInsensitive); }

} // namespace

const char* installFormFont()
{
    if (hasFamily(kFormFamily))
        return kFormFamily;
    bool registered = false;
    // One file that loads is enough; addApplicationFont gives -1 on failure.
    for (const char* file : kTahomaFiles) {
        if (QFileInfo::exists(file) && QFontDatabase::addApplicationFont(file) >= 0)
            registered = true;
    }
    if (registered && hasFamily(kFormFamily))
        return kFormFamily;
    // Fonts can go on asking for Tahoma by name; Qt resolves them to the substitute.
    QFont::insertSubstitution(kFormFamily, kFallbackFamily);
    return kFallbackFamily;
}

void installFormLook()
{
    installFormFont();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
}

} // namespace plumex::form
