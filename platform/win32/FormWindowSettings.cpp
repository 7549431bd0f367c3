/*
 * Translates a form's layout settings into Win32 window styles and reads from the start-up
 * information how the first window is to be shown.
 */
#include "FormWindowSettings.h"

DWORD WindowStyle(const TFormDescription& layout)
{
    DWORD style = WS_CLIPCHILDREN;
    switch (layout.borderStyle) {
    case TFormBorderStyle::bsNone:
        style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsDialog:
        style |= WS_CAPTION;
        break;
    case TFormBorderStyle::bsSizeable:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    }
    // A form without a border ignores its border icons. A bsSingle form with biSystemMenu and
    // biMinimize gets WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX; bsDialog with the same icons gets
    // no minimise box.
    if (layout.borderStyle != TFormBorderStyle::bsNone) {
        if (layout.borderIcons & biSystemMenu)
            style |= WS_SYSMENU;
        // A dialog frame has neither box.
        if (layout.borderStyle != TFormBorderStyle::bsDialog) {
            if (layout.borderIcons & biMinimize)
                style |= WS_MINIMIZEBOX;
            if (layout.borderIcons & biMaximize)
                style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD WindowExtendedStyle(const TFormDescription& layout)
{
    return layout.borderStyle == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

int StartupShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // wShowWindow means something only when this flag is set.
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return SW_SHOWNORMAL;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINNOACTIVE:
        return startup.wShowWindow;
    // Other requests, such as a hidden start, still show the window normally.
    default:
        return SW_SHOWNORMAL;
    }
}
