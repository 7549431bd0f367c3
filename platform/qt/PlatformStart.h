#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <string>
#include <thread>

// Everything the process settles before Qt's application object exists, and holds while Qt starts
// its window system:
// - Qt gets the program's name as its only argument, so no command-line option of Qt's own
//   (-platform, -style, -reverse, -geometry, ...) can change the program;
// - without a session bus, Qt's libraries are told that there is none, instead of starting a bus
//   of their own (dbus-launch, a daemon that outlives the program, files under the home folder);
//   so too when the bus does not answer at once (SessionBusAnswers), and accessibility is off;
//   with a bus that answers, the toolkit's accessibility joins the accessibility bus whenever one
//   runs, so that a screen reader started after the program finds it;
//   without a runtime folder, Qt cannot make one in the temporary folder while it starts;
// - the font configuration loads on a thread of its own while Qt starts, so that the first
//   control that measures its text finds it there;
// - when no window system can be reached, the program says so in one German line on standard
//   error and ends with exit code 1, instead of Qt's abort; so too when QT_QPA_PLATFORM names a
//   platform that Qt does not have;
// - once started, when the connection to the display breaks (the X server's, or the Wayland
//   compositor ends), the program says so in one German line and ends with exit code 1
//   (ReportDisplayLoss); so too at start on a screen of fewer colours than Qt can paint with
//   (kLeastBitsPerPixel);
// - Qt's own messages, English and meant for its developers, never reach standard error, which
//   carries the program's German lines alone.
// Create it before the QApplication, pass Argc() and Argv() to it and call Started() once it is
// constructed.
class TPlatformStart {
public:
    explicit TPlatformStart(const char* programName);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    // The argument vector for Qt: the program's name alone. Both live as long as this object.
    int& Argc() { return m_argc; }
    char** Argv() { return m_argv; }

    // Qt's window system is up: the messages Qt gave while it started are dropped, and so are
    // those it gives later; a screen Qt cannot paint on ends the program.
    void Started();

private:
    std::string m_programName;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    bool m_temporaryStandIn = false;
    bool m_hadTemporaryDir = false;
    QByteArray m_temporaryDir;
    bool m_watching = false;
    std::jthread m_fontConfiguration; // loads it while Qt starts, until Started()
};

// The fewest bits a pixel of a screen that Qt paints on.
inline constexpr int kLeastBitsPerPixel = 15;

// The line the program gives on standard error when no window system can be reached (UTF-8).
std::string NoDisplayMessage();

// The line it gives when a screen has fewer bits a pixel than kLeastBitsPerPixel (UTF-8).
std::string TooFewColoursMessage(int bitsPerPixel);

// The line it gives when Qt reports a fatal error after it has started, before Qt ends the
// process (UTF-8).
std::string ToolkitFailureMessage();

// The line it gives when QT_QPA_PLATFORM names a platform that Qt does not have (UTF-8), with
// the names of those it has, as Qt lists them, where known.
std::string UnknownPlatformMessage(const std::string& available);

// Loads Qt's own German translations (qtbase_de from the system's Qt), whatever the locale says:
// the program speaks German only, and so must every text the toolkit itself shows, such as the
// edit's context menu ("Rückgängig", "Einfügen", ...) and key names ("Strg"). Where the
// translations are not installed the toolkit's texts stay English. Call once the application
// object exists; the translations live as long as it.
void InstallToolkitTranslations();

// Once Qt has started its window system: when the connection to the X display breaks, or the
// Wayland compositor ends, Qt warns in English and ends the process. The program says so in one
// German line on standard error instead, as it does when it finds no display, and ends with exit
// code 1. Every other message goes on to `next` (Qt's own output when it is null).
void ReportDisplayLoss(QtMessageHandler next);

// The line the program gives when the connection to its display breaks (UTF-8).
std::string DisplayLostMessage();

// Whether the session bus that DBUS_SESSION_BUS_ADDRESS names answers within `limit`. The
// toolkit's accessibility connects to the bus while the first window is built and waits for the
// bus's greeting without a time limit; a bus that accepts and never answers would keep the window
// from ever showing. The probe connects, says its first word of the protocol and waits for any
// reply, then hangs up. Only the local transports (unix: path, abstract name, runtime folder)
// are probed; any other address counts as answering, as the probe cannot tell.
bool SessionBusAnswers(const QByteArray& address, const QByteArray& runtimeDir,
                       std::chrono::milliseconds limit);
