// The Qt backend (Backend.h) on Qt 6 Widgets, for X11 and Wayland. This file: Qt's application
// object, the title, the desktop entry's name, the icon and the table of the backend's parts.
//
// Features:
//   [x] event loop: Qt's own (runEventLoop, endEventLoop)
//   [x] boxes: the message form as a box window of its own (TMessageFormWidget), the standard
//       box as Qt's message box (standardBox), both fitted to the work area with "…"
//   [x] keys: every key of a form through the key dispatch, Qt's own focus moves as Tab
//   [x] default frame: the push buttons' default flag, moved where it comes and goes
//   [x] caption bar: the window manager's, its width estimated; the program's own where a
//       Wayland compositor draws none, measured
//   [x] taskbar and icon: the desktop entry "Knobelwix" as window class and application id,
//       MAINICON from the PNG set in Qt's resources, the main window's icon name the title
//   [x] the toolkit's texts in German: Qt's own German translations
//   [x] no display: one German line and exit code 1, also when the X display or the Wayland
//       compositor is lost later
//   [x] screen readers: AT-SPI, every window and control with its role, name and rectangle
//   [ ] the box's focus given back by the recipe: the focus keeper does it itself

#include "TApplication.h"

#include "ApplicationTitle.h"
#include "BackendParts.h"
#include "ControlWidgets.h"
#include "Fonts.h"
#include "Images.h"
#include "PlatformStart.h"
#include "TForm.h"
#include "TMessageFormWidget.h"
#include "TNativeApplication.h"
#include "TStandardMessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

const QString kDesktopName = QStringLiteral("Knobelwix");

// The full path of the running executable as the file system spells it, byte for byte, so that
// a name which is not UTF-8 keeps every byte (Qt's own lookup decodes the link as UTF-8 and gives
// up on such a name); empty when it cannot be read.
std::string ExecutablePath()
{
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : path.native();
}

} // namespace

TNativeApplication::TNativeApplication(const std::string& executablePath)
    : m_start(executablePath.c_str()), m_qt(m_start.Argc(), m_start.Argv())
{
    m_start.Started();
    m_title = TitleFromExecutablePath(executablePath.empty()
                                          ? QCoreApplication::applicationFilePath().toStdString()
                                          : executablePath,
                                      '/');

    // The window class (X11) and application id (Wayland) name the desktop entry, so a taskbar
    // shows the program's entry and icon for its windows.
    QCoreApplication::setApplicationName(kDesktopName);
    QGuiApplication::setDesktopFileName(kDesktopName);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (const QIcon icon = ApplicationIcon(); !icon.isNull())
        QApplication::setWindowIcon(icon);
    InstallLayoutFonts();
    InstallButtonStyle();
    InstallToolkitTranslations();
}

TNativeApplication* StartToolkit()
{
    return new TNativeApplication(ExecutablePath());
}

const TBackendParts& BackendParts()
{
    static const TBackendParts parts{
        .titleOf = [](const TNativeApplication& native) { return native.Title(); },
        .freeToolkit = [](TNativeApplication* native) { delete native; },
        .runEventLoop =
            [](TNativeApplication&) {
                QApplication::exec();
                // Qt's Wayland plugin of Debian 12 (Qt 6.4) now and then waits forever for its
                // reader thread while it is torn down, so the program would never end. Once the
                // window has closed there is nothing left to save or free that outlives the
                // process, so it ends here.
                if (QGuiApplication::platformName() == QLatin1String("wayland"))
                    std::_Exit(EXIT_SUCCESS);
            },
        .endEventLoop = [](TNativeApplication&) { QCoreApplication::quit(); },
        .makeBox = NewMessageForm,
        .standardBox = TStandardMessageBox::Execute,
    };
    return parts;
}
