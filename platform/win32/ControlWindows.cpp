#include "ControlWindows.h"

#include "BitBtnDrawing.h"
#include "EPlatformError.h"
#include "PanelWindow.h"
#include "TBitBtn.h"
#include "TControl.h"
#include "TForm.h"
#include "WideText.h"
#include "WindowClass.h"

#include <cwchar>
#include <string>

namespace {

// The clipboard's text up to its first line break, CR or LF, as Windows' one-line edit pastes
// it; false when the clipboard holds no text.
bool FirstLineOnClipboard(HWND window, std::wstring& line)
{
    if (!OpenClipboard(window))
        return false;
    bool found = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            line.assign(text, wcscspn(text, L"\r\n"));
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return found;
}

// The messages of the edit, the buttons and the group box, on their way to the procedure of
// Windows' own class: the form learns where the focus goes, an edit's text is selected on a
// focus not from the mouse, a paste into it keeps the first line alone, and what a group box's
// controls report is passed on to the form, as their parent would.
LRESULT ControlMessage(TNativeControl& native, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam)
{
    // A copy: a message that runs a handler may outlive the control's side.
    const WNDPROC classProcedure = native.classProcedure;
    if (!classProcedure)
        return DefWindowProcW(window, message, wParam, lParam);
    const auto passOn = [&] {
        return CallWindowProcW(classProcedure, window, message, wParam, lParam);
    };
    TControl* control = native.control;
    if (!control)
        return passOn();
    TNativeForm& form = control->Form().Native();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        native.mousePressed = true;
        const LRESULT result = passOn();
        native.mousePressed = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = passOn();
        if (control->ControlClass() == TControlClass::Edit && !native.mousePressed)
            SendMessageW(window, EM_SETSEL, 0, -1);
        form.FocusChanged(control);
        return result;
    }
    case WM_PASTE:
        // Wine's edit keeps a lone CR of a pasted text, which the field then holds unseen.
        if (std::wstring line;
            control->ControlClass() == TControlClass::Edit && FirstLineOnClipboard(window, line)) {
            SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // A group box draws only its frame and caption; its inside is the form's colour.
        if (control->ControlClass() == TControlClass::GroupBox) {
            RECT area;
            GetClientRect(window, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        break;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (LRESULT result = 0; form.HandleControlMessage(message, wParam, lParam, result))
            return result;
        break;
    }
    return passOn();
}

// Puts ControlMessage in front of the procedure of Windows' own class.
void Subclass(TNativeControl& native)
{
    native.classProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        native.window, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(OwnedWindowProcedure<TNativeControl, ControlMessage>)));
}

} // namespace

TNativeControl::~TNativeControl()
{
    if (window) {
        SetWindowOwner(window, nullptr);
        if (classProcedure)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
    }
    if (ownsFont && font)
        DeleteObject(font);
    if (glyph)
        DeleteObject(glyph);
    if (disabledGlyph)
        DeleteObject(disabledGlyph);
}

HFONT CreateLayoutFont(const TFontDescription& font, int height)
{
    // A negative height asks for the character height, without internal leading.
    return CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE,
                       WideFromCp1252(font.family ? font.family : "").c_str());
}

int TextHeightOf(HFONT font)
{
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"0", 1, &extent);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return extent.cy;
}

void CreateControlWindow(const TControlDescription& description, const TBounds& bounds, HWND parent,
                         TNativeControl& native)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD extendedStyle = 0;
    std::wstring caption = WideFromCp1252(description.caption ? description.caption : "");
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
        native.glyph = LoadGlyph(DescriptionOf(description.kind).glyph);
        native.disabledGlyph = LoadGlyph(DescriptionOf(description.kind).disabledGlyph);
        break;
    }
    native.window =
        CreateWindowExW(extendedStyle, windowClass, caption.c_str(), style, bounds.left, bounds.top,
                        bounds.width, bounds.height, parent, nullptr, instance, &native);
    if (!native.window)
        throw EPlatformError("cannot create the window of a control");
    // The panel's own class knows its side from the creation on; Windows' classes learn it here.
    SetWindowOwner(native.window, &native);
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
    case TControlClass::Panel:
    case TControlClass::Label:
        break;
    }
}

void SizeLabelToText(TNativeControl& label)
{
    const std::wstring caption = WindowText(label.window);
    const HDC dc = GetDC(label.window);
    const HGDIOBJ previous = SelectObject(dc, label.font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(label.window, dc);
    const int height = extent.bottom > metrics.tmHeight ? extent.bottom : metrics.tmHeight;
    SetWindowPos(label.window, nullptr, 0, 0, extent.right, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

COLORREF TextColorOf(const TFontDescription& font)
{
    return font.hasColor ? RGB(font.color.red, font.color.green, font.color.blue)
                         : GetSysColor(COLOR_WINDOWTEXT);
}
