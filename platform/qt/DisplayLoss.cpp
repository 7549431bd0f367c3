#include "DisplayLoss.h"

#include "X11Window.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler g_next = nullptr;

// Qt warns once the connection has broken, in words of its own that may change; the connection's
// state says what happened whatever the words.
void ReportLossOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (X11ConnectionBroken()) {
        const std::string line = DisplayLostMessage() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Nothing can be shown or saved any more, and the toolkit's teardown would talk to the
        // broken connection.
        std::_Exit(1);
    }
    if (g_next)
        g_next(type, context, text);
    else
        qt_message_output(type, context, text);
}

} // namespace

void ReportDisplayLoss(QtMessageHandler next)
{
    g_next = next;
    qInstallMessageHandler(ReportLossOrPassOn);
}

std::string DisplayLostMessage()
{
    const QByteArray display = qgetenv("DISPLAY");
    return QStringLiteral("Knobelwix: Die Verbindung zur Anzeige ist abgebrochen (DISPLAY=%1).")
        .arg(QString::fromLocal8Bit(display))
        .toStdString();
}
