/*
 * Sends Qt's messages, formatted by Qt, to the standard-error log stream, one newline-ended write
 * each; without that stream Qt's current message handler stays in place.
 */
#include "app/qt_messages.hpp"

#include "app/console_log.hpp"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace plumex {

namespace {

void toErrorLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (LogStream* log = stderrLog())
        log->write(qFormatLogMessage(type, context, message).toStdString() + '\n');
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void installQtMessageLog()
{
    if (stderrLog())
        qInstallMessageHandler(toErrorLog);
}

} // namespace plumex
