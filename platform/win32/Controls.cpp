/*
 * Creates the native windows and fonts of a form's controls and stands between some of these
 * windows and Windows' own classes. CreateControlWindow chooses class and style, stores the handle
 * in the TNativeControl and the TNativeControl's address in the window's user data. For edits,
 * buttons and group boxes, Subclass then puts ControlProcedure in front, which passes on to the
 * saved class procedure what it does not answer itself. The destructor of TNativeControl undoes
 * both links and frees the font, if owned, and the glyphs.
 */
#include "Controls.h"

#include "BitBtnDrawing.h"
#include "Guarded.h"
#include "PanelWindow.h"
#include "TBitBtn.h"
#include "TControl.h"
#include "TForm.h"
#include "Wide.h"

#include <stdexcept>
#include <string>

namespace {

// The procedure put in front of Windows' own for the edit, the buttons and the group box: it
// tells the form where the focus goes, selects an edit's text on a focus not from the mouse, and
// passes what a group box's controls report on to the form, as their parent would.
LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TNativeControl* native = NativeOf(window);
    if (!native || !native->classProcedure)
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC classProcedure = native->classProcedure;
    // An exception from a handler must not unwind through Windows' frames; Guarded reports it and
    // the message returns 0.
    return Guarded([&]() -> LRESULT {
        const auto passOn = [&] {
            return CallWindowProcW(classProcedure, window, message, wParam, lParam);
        };
        TControl* control = native->control;
        if (!control)
            return passOn();
        TNativeForm& form = control->Form().Native();
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // An edit takes the focus while its class procedure handles the button press, so
            // WM_SETFOCUS arrives inside passOn and finds this flag set. Without it, a click would
            // select the whole text instead of placing the caret.
            native->mousePressed = true;
            const LRESULT result = passOn();
            native->mousePressed = false;
            return result;
        }
        case WM_SETFOCUS: {
            // The class procedure goes first, so the selection is made in an edit that already has
            // the focus. The form is told last.
            const LRESULT result = passOn();
            if (control->ControlClass() == TControlClass::Edit && !native->mousePressed)
                SendMessageW(window, EM_SETSEL, 0, -1);
            form.FocusChanged(control);
            return result;
        }
        case WM_ERASEBKGND:
            // A group box draws only its frame and caption; its inside is the form's colour.
            if (control->ControlClass() == TControlClass::GroupBox) {
                RECT area;
                GetClientRect(window, &area);
                FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
                // Nonzero says the background is erased.
                return 1;
            }
            break;
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            // Controls send these messages to their direct parent, which for those inside a group
            // box is the group box and not the form. What the form declines goes on to the class
            // procedure.
            if (LRESULT result = 0; form.HandleControlMessage(message, wParam, lParam, result))
                return result;
            break;
        }
        return passOn();
    });
}

void Subclass(TNativeControl& native)
{
    // SetWindowLongPtrW returns the procedure it replaces, which ControlProcedure calls and the
    // destructor puts back.
    native.classProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        native.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProcedure)));
}

} // namespace

// The window is not destroyed here, only cut loose: with the user data cleared and the class
// procedure restored, a later message no longer reaches this object.
TNativeControl::~TNativeControl()
{
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (classProcedure)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
    }
    // A font that is not owned is left alone, as others may still be using it.
    if (ownsFont && font)
        DeleteObject(font);
    if (glyph)
        DeleteObject(glyph);
    if (disabledGlyph)
        DeleteObject(disabledGlyph);
}

// The caller receives a new font and has to delete it or hand it to an owner. A height of 13 is
// passed as -13; a null family becomes an empty face name.
HFONT CreateLayoutFont(const TFontDescription& font, int height)
{
    // A negative height asks for the character height, without internal leading.
    return CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(font.family ? font.family : "").c_str());
}

int TextHeightOf(HFONT font)
{
    // No window is needed for measuring: the screen's device context serves, and it gets its old
    // font back before its release.
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"0", 1, &extent);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return extent.cy;
}

// The caller sets native.font beforehand, since it is sent to the new window here. The native
// object must stay at its address, because the window keeps a pointer to it.
void CreateControlWindow(const TControlDescription& description, const TBounds& bounds, HWND parent,
                         TNativeControl& native)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD extendedStyle = 0;
    std::wstring caption = Wide(description.caption ? description.caption : "");
    switch (description.controlClass) {
    case TControlClass::Panel:
        windowClass = PanelClass();
        break;
    case TControlClass::GroupBox:
        windowClass = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
    case TControlClass::Label:
        style |= SS_LEFT;
        break;
    case TControlClass::Edit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        extendedStyle |= WS_EX_CLIENTEDGE;
        caption.clear();
        break;
    case TControlClass::BitBtn:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_OWNERDRAW;
        caption.clear();
        // The glyphs belong to native from here on, so its destructor frees them even if the
        // window cannot be created.
        native.glyph = LoadGlyph(DescriptionOf(description.kind).glyph);
        native.disabledGlyph = LoadGlyph(DescriptionOf(description.kind).disabledGlyph);
        break;
    }
    native.window =
        CreateWindowExW(extendedStyle, windowClass, caption.c_str(), style, bounds.left, bounds.top,
                        bounds.width, bounds.height, parent, nullptr, instance, nullptr);
    if (!native.window)
        throw std::runtime_error("cannot create the window of a control");
    // This comes before Subclass, so the link to native is in place when ControlProcedure gets its
    // first message.
    SetWindowLongPtrW(native.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&native));
    SendMessageW(native.window, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
    switch (description.controlClass) {
    case TControlClass::Edit:
        // No limit of the program's own: 0 lifts Windows' default one.
        SendMessageW(native.window, EM_SETLIMITTEXT, 0, 0);
        Subclass(native);
        break;
    case TControlClass::BitBtn:
    case TControlClass::GroupBox:
        Subclass(native);
        break;
    // These two keep their procedure: the panel's class is the program's own, and the label needs
    // nothing intercepted.
    case TControlClass::Panel:
    case TControlClass::Label:
        break;
    }
}

void SizeLabelToText(TNativeControl& label)
{
    const std::wstring caption = WindowText(label.window);
    const HDC dc = GetDC(label.window);
    // Measuring needs the label's own font, as a fresh device context holds the system font.
    const HGDIOBJ previous = SelectObject(dc, label.font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(label.window, dc);
    // The label is at least one line of its font high, even when the caption measures less: with
    // an extent of 0 and a font height of 16 it becomes 16 high.
    const int height = extent.bottom > metrics.tmHeight ? extent.bottom : metrics.tmHeight;
    // The zero position is ignored because of SWP_NOMOVE.
    SetWindowPos(label.window, nullptr, 0, 0, extent.right, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

COLORREF TextColorOf(const TFontDescription& font)
{
    return font.hasColor ? RGB(font.color.red, font.color.green, font.color.blue)
                         : GetSysColor(COLOR_WINDOWTEXT);
}
