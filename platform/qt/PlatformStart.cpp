#include "PlatformStart.h"

#include "DisplayLoss.h"
#include "SessionBusProbe.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kFallbackName = "Knobelwix";
const char* const kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
const char* const kRuntimeDir = "XDG_RUNTIME_DIR";
const char* const kTemporaryDir = "TMPDIR";
// Qt's accessibility reads the accessibility bus's status (org.a11y.Status: IsEnabled,
// ScreenReaderEnabled) once, when it first sees the bus, and never follows it turning on: a
// screen reader started after the program would never find it. With this set, Qt joins the
// accessibility bus whenever one runs, at start or once one starts, whatever its status says, so
// a reader finds the program there whenever it starts. Events go only to readers that listen.
const char* const kAccessibilityAlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
// An address that libdbus refuses at once: it neither finds nor launches a bus.
const char* const kNoBus = "disabled:";
// A folder in which nobody, not even root, can make a folder. Qt looks into the runtime folder
// once while it starts (for a sandbox's marker file); without one it would make
// <temporary folder>/runtime-<user>. With this as the temporary folder it cannot, warns, and
// the warnings, which name the folder, are held back and dropped. The process's own number
// stands in the path because Qt resolves the link /proc/self.
QByteArray TemporaryStandIn()
{
    static const QByteArray path = "/proc/" + QByteArray::number(getpid()) + "/fd";
    return path;
}

// How long a session bus may take to answer before the program starts without it, and without
// accessibility: the window shows within a second also when the bus hangs.
constexpr std::chrono::milliseconds kBusAnswerLimit{300};

// libdbus finds the session bus in DBUS_SESSION_BUS_ADDRESS or as the socket "bus" in the
// runtime folder; anything else makes it launch one.
bool SessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty(kBusAddress))
        return true;
    const QByteArray runtime = qgetenv(kRuntimeDir);
    if (runtime.isEmpty())
        return false;
    struct stat status {};
    return stat((runtime + "/bus").constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == geteuid();
}

// The address libdbus takes the session bus from, where SessionBusExists().
QByteArray SessionBusAddress()
{
    if (!qEnvironmentVariableIsEmpty(kBusAddress))
        return qgetenv(kBusAddress);
    return "unix:path=" + qgetenv(kRuntimeDir) + "/bus";
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>& Held()
{
    static std::vector<HeldMessage> held;
    return held;
}

// Qt's words when QT_QPA_PLATFORM names no platform plugin that exists (as against one that
// exists but cannot reach its display), and where its fatal message lists those that do.
const QLatin1String kPluginNotFound("Could not find the Qt platform plugin");
const QLatin1String kAvailablePlugins("Available platform plugins are: ");

bool PlatformPluginMissing()
{
    for (const HeldMessage& message : Held())
        if (message.text.contains(kPluginNotFound))
            return true;
    return false;
}

// The plugins that Qt's fatal message names, as a list of names, or empty when it names none.
QString AvailablePlugins(const QString& fatalText)
{
    const qsizetype at = fatalText.indexOf(kAvailablePlugins);
    if (at < 0)
        return {};
    QString names = fatalText.mid(at + kAvailablePlugins.size());
    names = names.left(names.indexOf(QLatin1Char('.')));
    return names.trimmed();
}

// While Qt starts its window system, its messages wait: a start that fails says so in German
// alone, without Qt's English advice before it; a start that succeeds drops them.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const std::string line =
            (PlatformPluginMissing() ? UnknownPlatformMessage(AvailablePlugins(text).toStdString())
                                     : NoDisplayMessage()) +
            "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Qt is half started: nothing may run any more, no destructor and no abort.
        std::_Exit(1);
    }
    if (text.contains(QLatin1String(TemporaryStandIn())))
        return;
    Held().push_back({type, QByteArray(context.category ? context.category : ""), text});
}

// Once Qt runs, its messages are English words for its own developers, not for the program's
// user: they go nowhere, and standard error carries the program's German lines alone. Only a
// fatal one, after which Qt ends the process, is told in German first.
void DropToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    const std::string line = ToolkitFailureMessage() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Qt's painting needs at least 15 bits a pixel; on a screen of fewer it warns at every paint and
// then crashes. The smallest depth of the screens, or 0 where none tells one.
int SmallestScreenDepth()
{
    int smallest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->depth() > 0 && (smallest == 0 || screen->depth() < smallest))
            smallest = screen->depth();
    return smallest;
}

QString Described(const char* name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return QStringLiteral("%1 nicht gesetzt").arg(QLatin1String(name));
    return QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromLocal8Bit(value));
}

} // namespace

std::string NoDisplayMessage()
{
    return QStringLiteral("Knobelwix: Keine Anzeige gefunden (%1, %2).")
        .arg(Described("DISPLAY"), Described("WAYLAND_DISPLAY"))
        .toStdString();
}

std::string TooFewColoursMessage(int bitsPerPixel)
{
    return QStringLiteral("Knobelwix: Die Anzeige hat zu wenige Farben (%1, %2 Bit je Bildpunkt, "
                          "mindestens %3 n\u00F6tig).")
        .arg(Described("DISPLAY"))
        .arg(bitsPerPixel)
        .arg(kLeastBitsPerPixel)
        .toStdString();
}

std::string ToolkitFailureMessage()
{
    return "Knobelwix: Qt hat einen schweren Fehler gemeldet, das Programm bricht ab.";
}

std::string UnknownPlatformMessage(const std::string& available)
{
    QString line = QStringLiteral("Knobelwix: Die Plattform aus %1 gibt es nicht")
                       .arg(Described("QT_QPA_PLATFORM"));
    if (!available.empty())
        line += QStringLiteral(" (vorhanden: %1)").arg(QString::fromStdString(available));
    return (line + QLatin1Char('.')).toStdString();
}

TPlatformStart::TPlatformStart(const char* programName)
    : m_programName(programName && *programName ? programName : kFallbackName)
{
    m_argv[0] = m_programName.data();
    if (!SessionBusExists() ||
        !SessionBusAnswers(SessionBusAddress(), qgetenv(kRuntimeDir), kBusAnswerLimit))
        qputenv(kBusAddress, kNoBus);
    else if (!qEnvironmentVariableIsSet(kAccessibilityAlwaysOn))
        qputenv(kAccessibilityAlwaysOn, "1");
    if (qEnvironmentVariableIsEmpty(kRuntimeDir)) {
        m_hadTemporaryDir = qEnvironmentVariableIsSet(kTemporaryDir);
        m_temporaryDir = qgetenv(kTemporaryDir);
        qputenv(kTemporaryDir, TemporaryStandIn());
        m_temporaryStandIn = true;
    }
    qInstallMessageHandler(HoldMessage);
    m_watching = true;
}

TPlatformStart::~TPlatformStart()
{
    Started();
}

void TPlatformStart::Started()
{
    if (m_temporaryStandIn) {
        if (m_hadTemporaryDir)
            qputenv(kTemporaryDir, m_temporaryDir);
        else
            qunsetenv(kTemporaryDir);
        m_temporaryStandIn = false;
    }
    if (!m_watching)
        return;
    m_watching = false;
    ReportDisplayLoss(DropToolkitMessage);
    Held().clear();
    if (!qGuiApp)
        return;
    if (const int depth = SmallestScreenDepth(); depth > 0 && depth < kLeastBitsPerPixel) {
        const std::string line = TooFewColoursMessage(depth) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Nothing has been shown, and nothing could be.
        std::_Exit(1);
    }
}
