#include "PlatformStart.h"

#include "WaylandDisplay.h"
#include "X11Window.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QScreen>
#include <QString>
#include <QTranslator>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    // The font configuration (fontconfig's files and caches, about 5 ms) loads beside Qt's start
    // of the window system, which needs no fonts; the first control that measures text would
    // otherwise load it on the way to the window's first paint. Started only now, so that it
    // reads an environment that nobody changes meanwhile.
    m_fontConfiguration = std::jthread([] { FcInit(); });
}

TPlatformStart::~TPlatformStart()
{
    Started();
}

void TPlatformStart::Started()
{
    if (m_fontConfiguration.joinable())
        m_fontConfiguration.join();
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

void InstallToolkitTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

namespace {

QtMessageHandler g_next = nullptr;

// Qt warns once the connection has broken, in words of its own that may change; the connection's
// state says what happened whatever the words.
void ReportLossOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (X11ConnectionBroken() || CompositorGone()) {
        // Qt's threads may each find the connection broken; the first says so and ends the
        // process, the others wait for that.
        static std::atomic_flag reported = ATOMIC_FLAG_INIT;
        if (reported.test_and_set())
            for (;;)
                pause();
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
    return QStringLiteral("Knobelwix: Die Verbindung zur Anzeige ist abgebrochen (%1).")
        .arg(Described(OnWayland() ? "WAYLAND_DISPLAY" : "DISPLAY"))
        .toStdString();
}

namespace {

// The socket of a local bus address: its name, and whether it lies in the abstract namespace.
struct TLocalSocket {
    QByteArray name;
    bool abstract = false;
};

// An address value with its %XX escapes resolved.
QByteArray Unescaped(const QByteArray& value)
{
    return QByteArray::fromPercentEncoding(value);
}

// The first local socket that an address (entries separated by ";", each "transport:key=value,
// ...") names; nothing when its first entry is not a local one.
std::optional<TLocalSocket> LocalSocketOf(const QByteArray& address, const QByteArray& runtimeDir)
{
    const QByteArray entry = address.split(';').value(0);
    if (!entry.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray& pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = pair.left(equals);
        const QByteArray value = Unescaped(pair.mid(equals + 1));
        if (key == "path")
            return TLocalSocket{value, false};
        if (key == "abstract")
            return TLocalSocket{value, true};
        if (key == "runtime" && value == "yes" && !runtimeDir.isEmpty())
            return TLocalSocket{runtimeDir + "/bus", false};
    }
    return std::nullopt;
}

// Waits for the socket to become ready for `events` until the deadline; whether it did.
bool ReadyBefore(int socket, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{socket, events, 0};
        const int found = poll(&ready, 1, static_cast<int>(left.count()));
        if (found > 0)
            return true;
        if (found < 0 && errno != EINTR)
            return false;
    }
}

bool Answers(const TLocalSocket& bus, std::chrono::milliseconds limit)
{
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    const std::size_t offset = bus.abstract ? 1 : 0;
    if (bus.name.isEmpty() ||
        offset + static_cast<std::size_t>(bus.name.size()) >= sizeof(place.sun_path))
        return true; // not a socket the probe can reach; libdbus will tell
    std::memcpy(place.sun_path + offset, bus.name.constData(), bus.name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               static_cast<std::size_t>(bus.name.size()));

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool answered = false;
    const bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&place), length) == 0;
    if (!connected && errno == EAGAIN) {
        // A bus that takes no more connections: libdbus would wait for room.
        answered = false;
    } else if (connected || (errno == EINPROGRESS && ReadyBefore(socket, POLLOUT, deadline))) {
        // A NUL, then an AUTH without a mechanism, to which a bus replies at once with the
        // mechanisms it offers. Nothing is authenticated, and the probe hangs up.
        static const char kGreeting[] = "\0AUTH\r\n";
        const ssize_t sent = send(socket, kGreeting, sizeof kGreeting - 1, MSG_NOSIGNAL);
        char reply[64];
        answered = sent == static_cast<ssize_t>(sizeof kGreeting - 1) &&
                   ReadyBefore(socket, POLLIN, deadline) &&
                   recv(socket, reply, sizeof reply, 0) > 0;
    } else {
        // Nobody listens there: libdbus fails at once and without waiting.
        answered = true;
    }
    close(socket);
    return answered;
}

} // namespace

bool SessionBusAnswers(const QByteArray& address, const QByteArray& runtimeDir,
                       std::chrono::milliseconds limit)
{
    if (const std::optional<TLocalSocket> bus = LocalSocketOf(address, runtimeDir))
        return Answers(*bus, limit);
    return true;
}
