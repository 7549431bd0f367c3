#include "platform/TApplication.h"

#include "platform/ApplicationTitle.h"
#include "platform/LayoutFonts.h"
#include "platform/TForm.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <stdexcept>

TApplication* Application = nullptr;

namespace {

const QString kIconPath = QStringLiteral(":/icons/MAINICON.png");
const QString kIconPathDoubled = QStringLiteral(":/icons/MAINICON@2x.png");
const QString kDesktopName = QStringLiteral("Knobelwix");

} // namespace

TApplication::TApplication(int argc, char** argv)
    : m_start(argc > 0 ? argv[0] : nullptr), m_qt(m_start.Argc(), m_start.Argv())
{
    m_start.Started();
    if (Application)
        throw std::logic_error("only one application object may exist");
    Application = this;
    m_title = TitleFromExecutablePath(ExecutablePath());

    // The window class (X11) and application id (Wayland) name the desktop entry, so a taskbar
    // shows the program's entry and icon for its windows.
    QCoreApplication::setApplicationName(kDesktopName);
    QGuiApplication::setDesktopFileName(kDesktopName);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Both sizes go in at once: Qt looks for the larger one by itself only when the program
    // starts on a high-density screen.
    if (QFile::exists(kIconPath)) {
        QIcon icon;
        icon.addFile(kIconPath, QSize(32, 32));
        icon.addFile(kIconPathDoubled, QSize(64, 64));
        QApplication::setWindowIcon(icon);
    }
    InstallLayoutFontSubstitutions();
}

TApplication::~TApplication()
{
    // Forms go before Qt's application object.
    m_forms.clear();
    Application = nullptr;
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::HandleException(const std::exception& error) noexcept
{
    // The report is the end of the road for an exception: a failure inside it is dropped.
    try {
        if (OnException)
            OnException(error);
    } catch (...) {
    }
}

void CallEventHandler(const std::function<void()>& handler) noexcept
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
    } catch (...) {
        if (Application)
            Application->HandleException(std::runtime_error("Unbekannte Ausnahme"));
    }
}
