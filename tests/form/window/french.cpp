/*
 * Reads a translation source file into a flat table of messages and puts the compiled French
 * catalogue on the running application for as long as a guard object lives. The reader walks the
 * XML once, carrying the current context name into each message it meets. Both halves throw
 * std::runtime_error with the path when their file cannot be used.
 */
#include "tests/form/window/french.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace plumex::form::test {

QVector<TsMessage> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QXmlStreamReader xml(&file);
    QVector<TsMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("context")) {
            // Emptied so that the first name element that follows is taken as this context's name.
            context.clear();
        } else if (xml.name() == QLatin1String("name") && context.isEmpty()) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            TsMessage m;
            m.context = context;
            m.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    m.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // Read before the text, because readElementText moves the reader on to the end
                    // tag. Child elements are included, so plural forms are joined into one
                    // string.
                    m.type = xml.attributes().value(QLatin1String("type")).toString();
                    m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else {
                    if (xml.name() == QLatin1String("location"))
                        ++m.locations;
                    xml.skipCurrentElement();
                }
            }
            messages << m;
        }
    }
    // A parse error also ends the loop above, so without this check a malformed file would return
    // a partial table.
    if (xml.hasError())
        throw std::runtime_error(path.toStdString() + ": " + xml.errorString().toStdString());
    return messages;
}

QString frenchCataloguePath() { return QStringLiteral(PLUMEX_ROOT_DIR "/_bin/Corvane_main_fr.qm"); }

FrenchInstalled::FrenchInstalled()
{
    // Loading comes first: if it throws, nothing has been installed and the destructor does not
    // run.
    if (!translator_.load(frenchCataloguePath()))
        throw std::runtime_error("cannot load " + frenchCataloguePath().toStdString());
    QCoreApplication::installTranslator(&translator_);
}

FrenchInstalled::~FrenchInstalled() { QCoreApplication::removeTranslator(&translator_); }

} // namespace plumex::form::test
