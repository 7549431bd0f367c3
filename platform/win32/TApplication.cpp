// The Win32 backend (Backend.h), for Windows and Wine, built with MinGW-w64. This file: the
// application object, the hidden application window that carries the taskbar entry and owns the
// forms, and the table of the backend's parts.
//
// Features:
//   [x] event loop: one message at a time (dispatchNextEvent), WM_QUIT at Terminate
//   [x] boxes: the message form as a window of its own (TMessageBoxWindow), the system's
//       message box as the standard box, whose copy key the program adds
//   [x] keys: every key of a form through the key dispatch before Windows translates it;
//       Alt+F4, Alt+Space and the context menu key stay Windows' own
//   [x] default frame: owner-drawn buttons, redrawn where it comes and goes
//   [x] caption bar: Windows' own; the caption measured in the caption font
//   [x] start-up show state: the start-up info's normal, maximised or minimised
//   [x] taskbar and icon: the application window titled with the title, MAINICON.ico
//   [x] the toolkit's texts in German: every resource in German (Germany)
//   [x] no display: one German line and exit code 1
//   [ ] work area: a box's text is limited by the whole screen (the fallback)
//   [ ] text cut with "…": a box grows with its text, which it never cuts

#include "TApplication.h"

#include "ApplicationTitle.h"
#include "BackendParts.h"
#include "BoxRules.h"
#include "Clipboard.h"
#include "KeyTarget.h"
#include "MessagePump.h"
#include "Minimizing.h"
#include "NoDisplay.h"
#include "TForm.h"
#include "TMessageBoxWindow.h"
#include "TNativeApplication.h"
#include "TNativeForm.h"
#include "TaskModality.h"
#include "Utf8.h"
#include "WideText.h"
#include "WindowClass.h"

#include <string>
#include <utility>

namespace {

const wchar_t kApplicationClass[] = L"TApplication";
const wchar_t kIconName[] = L"MAINICON";

// The full path of the running executable, however long.
std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

HICON LoadProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric)
{
    const HANDLE icon = LoadImageW(instance, kIconName, IMAGE_ICON, GetSystemMetrics(widthMetric),
                                   GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR);
    return icon ? static_cast<HICON>(icon) : LoadIconW(nullptr, IDI_APPLICATION);
}

// Posted to the application window: activate the form or box that was last active, or the main
// form when none was yet.
constexpr UINT kActivateLastPopup = WM_APP + 1;

void ActivateLastPopup(HWND application)
{
    if (IsIconic(application) || GetActiveWindow() != application)
        return;
    HWND popup = GetLastActivePopup(application);
    if ((!popup || popup == application) && Application && Application->MainForm())
        popup = Application->MainForm()->Native().window;
    // The application window is active, so the program is in the foreground: the popup becomes
    // the foreground window with the keyboard, as a click on it would make it.
    if (popup && popup != application && IsWindowVisible(popup) && IsWindowEnabled(popup))
        SetForegroundWindow(popup);
}

// The messages of the application window, which shows nothing itself.
LRESULT ApplicationMessage(TNativeApplication&, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The taskbar entry's close command closes the main form.
        if (Application && Application->MainForm())
            Application->MainForm()->Close();
        return 0;
    case WM_SETFOCUS:
        // The application window shows nothing itself: activated (from the taskbar), it passes
        // the activation on, once the activation in progress is done.
        PostMessageW(window, kActivateLastPopup, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            MinimizeApplication(window);
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            // Restored here rather than by Windows, which ignores the command while a box has
            // the application window disabled: the box comes back with the program. The form
            // or box is activated at once, before the next message: under Wine the window
            // manager's request to focus the taskbar entry may already wait in the queue, and
            // Wine hands X's input focus to the window that is active when it handles that
            // request. The entry itself, having no size, can take no focus; were it still the
            // active window then, the keyboard would stay with the window manager.
            const bool minimised = IsIconic(window);
            if (minimised)
                ShowWindow(window, SW_RESTORE);
            ActivateLastPopup(window);
            // The entry then shows anew, after the forms, as at the start. An X11 window
            // manager puts the forms on the screen in its own time, and X gives the focus to no
            // window before it is there: the request above may be handled first, and the
            // keyboard then goes nowhere. The window manager answers in order: Wine shows the
            // entry anew only once the window manager has taken it down, and so put up the
            // forms that came before, and handles the request only after that; taking the entry
            // up again, the window manager asks once more. Only an entry that handed the
            // activation on is shown anew: hidden while active, it would take the activation
            // from the program.
            if (minimised && GetActiveWindow() != window) {
                ShowWindow(window, SW_HIDE);
                ShowTaskbarEntry(window);
            }
            return 0;
        }
        break;
    case WM_SIZE:
        // However the taskbar entry is minimised or restored, the forms go and come with it.
        if (wParam == SIZE_MINIMIZED)
            HideWithApplication(window);
        else if (wParam == SIZE_RESTORED && ShowHiddenWithApplication())
            PostMessageW(window, kActivateLastPopup, 0, 0);
        break;
    case kActivateLastPopup:
        ActivateLastPopup(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND g_applicationWindow = nullptr;

// The system's message box that is open, for its Ctrl+C: Windows' own box copies itself, Wine's
// does not, so the program does it for both, in the same form as its own boxes.
struct TSystemBox {
    const std::string& caption;
    const std::string& text;
};
const TSystemBox* g_systemBox = nullptr;

LRESULT CALLBACK SystemBoxKeys(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && g_systemBox && message.message == WM_KEYDOWN &&
        message.wParam == 'C') {
        const TModifiers modifiers = CurrentModifiers();
        if (IsBoxCopyKey('C', modifiers.shift, modifiers.ctrl, modifiers.alt)) {
            MessageBeep(0);
            PutTextOnClipboard(GetAncestor(message.hwnd, GA_ROOT),
                               WideFromCp1252(BoxCopyOf(g_systemBox->caption, g_systemBox->text)));
            return TRUE; // the box does not see the key
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The operating system's message box with one OK, owned by the application window, so that
// every window of the program waits for it.
void ShowSystemBox(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    UINT type = MB_OK | MB_APPLMODAL;
    switch (icon) {
    case TMessageIcon::Error:
        type |= MB_ICONERROR;
        break;
    case TMessageIcon::Information:
        type |= MB_ICONINFORMATION;
        break;
    case TMessageIcon::None:
        break;
    }
    TTaskModality modality;
    const TSystemBox box{caption, text};
    const TSystemBox* const outer = std::exchange(g_systemBox, &box);
    const HHOOK keys =
        SetWindowsHookExW(WH_MSGFILTER, SystemBoxKeys, nullptr, GetCurrentThreadId());
    MessageBoxW(ApplicationWindow(), WideFromCp1252(text).c_str(), WideFromCp1252(caption).c_str(),
                type);
    if (keys)
        UnhookWindowsHookEx(keys);
    g_systemBox = outer;
}

// The path in UTF-8, as the title rule reads the file system's spelling of a name: every
// character of the wide name survives until the title is made.
std::string Utf8Path(const std::wstring& path)
{
    return Utf8FromUtf16(std::u16string(path.begin(), path.end()));
}

} // namespace

HWND ApplicationWindow()
{
    return g_applicationWindow;
}

TNativeApplication::TNativeApplication()
    : m_instance(GetModuleHandleW(nullptr)),
      m_icon(LoadProgramIcon(m_instance, SM_CXICON, SM_CYICON)),
      m_smallIcon(LoadProgramIcon(m_instance, SM_CXSMICON, SM_CYSMICON)),
      m_title(TitleFromExecutablePath(Utf8Path(ExecutablePath()), '\\'))
{
    CreateWindowWithTitle(WideFromCp1252(m_title));
    g_applicationWindow = m_window;
}

void TNativeApplication::CreateWindowWithTitle(const std::wstring& title)
{
    RegisterWindowClass({.name = kApplicationClass,
                         .procedure = OwnedWindowProcedure<TNativeApplication, ApplicationMessage>,
                         .icon = m_icon,
                         .smallIcon = m_smallIcon});

    // No size and in the middle of the screen: the window is only the taskbar entry.
    m_window =
        CreateWindowExW(0, kApplicationClass, title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, m_instance, this);
    // The program's first window: when it cannot be made, there is no display to show one on.
    if (!m_window)
        EndWithoutDisplay(Cp1252FromWide(title));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    // A window of no size is neither sized nor maximised.
    const HMENU systemMenu = GetSystemMenu(m_window, FALSE);
    DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
}

TNativeApplication::~TNativeApplication()
{
    g_applicationWindow = nullptr;
    if (m_window)
        DestroyWindow(m_window);
    UnregisterClassW(kApplicationClass, m_instance);
    // The program's own icons are its to free; the system's stand-in is shared and stays.
    const HICON systemIcon = LoadIconW(nullptr, IDI_APPLICATION);
    for (const HICON icon : {m_icon, m_smallIcon})
        if (icon && icon != systemIcon)
            DestroyIcon(icon);
}

TNativeApplication* StartToolkit()
{
    return new TNativeApplication;
}

const TBackendParts& BackendParts()
{
    static const TBackendParts parts{
        .titleOf = [](const TNativeApplication& native) { return native.Title(); },
        .freeToolkit = [](TNativeApplication* native) { delete native; },
        .dispatchNextEvent = [](TNativeApplication&) { return PumpMessage(); },
        // WM_QUIT ends a box's loop too, whose box then closes.
        .endEventLoop = [](TNativeApplication&) { PostQuitMessage(0); },
        .makeBox = NewBoxWindow,
        .standardBox = ShowSystemBox,
    };
    return parts;
}
