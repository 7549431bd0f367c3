/*
 * Paints a panel whose caption is its window's own text, in the font and colour of its
 * TNativeControl. PanelClass() registers the class with PanelMessage as handler; what that doesn't
 * answer itself goes to DefWindowProcW.
 */
#include "PanelWindow.h"

#include "TNativeForm.h"
#include "WideText.h"
#include "WindowClass.h"

namespace {

const wchar_t kPanelClass[] = L"TPanel";

LRESULT PaintPanel(HWND window, const TNativeControl& panel)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // The one-pixel raised bevel: light on the top and left, shadow on the bottom and right.
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    const std::wstring caption = WindowText(window);
    const HGDIOBJ previous = SelectObject(dc, panel.font);
    SetTextColor(dc, panel.textColor);
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX draws an "&" in the caption as itself; vertical centring works only with
    // DT_SINGLELINE.
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
    return 0;
}

LRESULT PanelMessage(TNativeControl& panel, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT:
        return PaintPanel(window, panel);
    case WM_SETTEXT: {
        // DefWindowProcW stores the new text first, for PaintPanel to read back; without the
        // invalidation the old caption would stay on the screen.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

const wchar_t* PanelClass()
{
    RegisterWindowClass(
        {.name = kPanelClass, .procedure = OwnedWindowProcedure<TNativeControl, PanelMessage>});
    return kPanelClass;
}
