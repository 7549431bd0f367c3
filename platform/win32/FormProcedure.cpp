#include "FormProcedure.h"

#include "Minimizing.h"
#include "TForm.h"
#include "TNativeApplication.h"
#include "TNativeForm.h"
#include "WindowClass.h"

namespace {

// The messages of a form's window: its controls', the focus on activation, the main form's
// minimising and closing.
LRESULT FormMessage(TNativeForm& native, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; native.HandleControlMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ACTIVATE:
        // A plain window gives the focus to itself on activation; a form gives it back to the
        // control that had it, or to its first tab stop.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            native.RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        native.RestoreFocus();
        return 0;
    case WM_SYSCOMMAND:
        // The main form is minimised with the application, whose window is the taskbar entry
        // and takes the form along.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && native.form.IsMainForm()) {
            MinimizeApplication(ApplicationWindow());
            return 0;
        }
        break;
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        native.form.Closed();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void RegisterFormClass(const std::wstring& name)
{
    RegisterWindowClass({.name = name.c_str(),
                         .procedure = OwnedWindowProcedure<TNativeForm, FormMessage>,
                         .style = CS_DBLCLKS,
                         .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
}
