// The French catalogue of the form's texts, as the build compiles it into the
// installation root, and the message table it is compiled from.
#pragma once

#include <QString>
#include <QTranslator>
#include <QVector>

namespace plumex::form::test {

// One message of a translation source file.
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished" or empty
    bool numerus = false;
    int locations = 0; // <location> elements: one per assignment in the form
};

// Every message of a translation source file (.ts); throws when it cannot be read.
QVector<TsMessage> readTs(const QString& path);

// The compiled catalogue, installed on the application for the guard's lifetime.
class FrenchInstalled {
public:
    FrenchInstalled();
    ~FrenchInstalled();
    FrenchInstalled(const FrenchInstalled&) = delete;
    FrenchInstalled& operator=(const FrenchInstalled&) = delete;
    const QTranslator& translator() const { return translator_; }

private:
    QTranslator translator_;
};

// Where the build puts the compiled catalogue.
QString frenchCataloguePath();

} // namespace plumex::form::test
