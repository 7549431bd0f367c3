// The yardstick of the start-up benchmark under Wine: a bare Win32 window of the main window's
// client size with a few plain child controls, shown and nothing else. It registers a window
// class, creates the window, runs the message loop and ends when the window is closed. No
// resources, icons, density scaling, fonts or own controls, so what Knobelwix.exe takes beyond
// it is its own cost.

#include <windows.h>

namespace {

constexpr wchar_t kClassName[] = L"BareWindow";

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE's default destroys the window; its end ends the message loop.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A visible child control at x, y (client coordinates of parent) with the size width x height.
void AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x,
                int y, int width, int height, DWORD extendedStyle = 0)
{
    CreateWindowExW(extendedStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                    height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BareWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }

    // The main window's frame: caption, system menu, minimise and maximise boxes, no sizing.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    RECT frame{0, 0, 266, 231};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, kClassName, L"Bare window", style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }

    AddControl(window, L"STATIC", L"Bare window", SS_CENTER | SS_CENTERIMAGE, 8, 8, 249, 49);
    AddControl(window, L"BUTTON", L"Group", BS_GROUPBOX, 8, 82, 249, 84);
    AddControl(window, L"STATIC", L"Count:", 0, 23, 123, 43, 16);
    AddControl(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 73, 121, 49, 21,
               WS_EX_CLIENTEDGE);
    AddControl(window, L"BUTTON", L"Go", WS_TABSTOP | BS_DEFPUSHBUTTON, 146, 118, 95, 28);
    AddControl(window, L"BUTTON", L"Info", WS_TABSTOP | BS_PUSHBUTTON, 8, 194, 95, 28);
    AddControl(window, L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, 112, 194, 95, 28);

    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
