#include "FormProcedure.h"

#include "Guarded.h"
#include "Minimizing.h"
#include "TForm.h"
#include "TNativeApplication.h"
#include "TNativeForm.h"

#include <stdexcept>

namespace {

TNativeForm* FormOf(HWND window)
{
    return reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    TNativeForm* native = FormOf(window);
    if (!native)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded([&]() -> LRESULT {
        if (LRESULT result = 0; native->HandleControlMessage(message, wParam, lParam, result))
            return result;
        switch (message) {
        case WM_ACTIVATE:
            // A plain window gives the focus to itself on activation; a form gives it back to
            // the control that had it, or to its first tab stop.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                native->RestoreFocus();
            return 0;
        case WM_SETFOCUS:
            native->RestoreFocus();
            return 0;
        case WM_SYSCOMMAND:
            // The main form is minimised with the application, whose window is the taskbar
            // entry and takes the form along.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && IsMainForm(native->form)) {
                MinimizeApplication(ApplicationWindow());
                return 0;
            }
            break;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            if (IsMainForm(native->form))
                Application->Terminate();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

} // namespace

void RegisterFormClass(const std::wstring& name)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, name.c_str(), &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("cannot register the window class of a form");
}
