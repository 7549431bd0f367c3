// What a form's controls tell their parent: clicks, the drawing of the bitmap buttons and the
// colours of the static controls and the edit.

#include "BitBtnDrawing.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "TNativeForm.h"

// Replies to control messages for both the form's window procedure and the subclassed controls,
// since a group box receives what its children report. Each case finds the control from the window
// handle in the message. True means `result` holds the reply to return; false leaves `result`
// untouched and the caller goes on to its default handling.
bool TNativeForm::HandleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND: {
        const WORD code = HIWORD(wParam);
        auto* button = dynamic_cast<TBitBtn*>(ControlOf(reinterpret_cast<HWND>(lParam)));
        // An owner-drawn button reports a quick second press as BN_DOUBLECLICKED, so two fast
        // presses run Click twice.
        if (!button || (code != BN_CLICKED && code != BN_DOUBLECLICKED))
            return false;
        button->Click();
        result = 0;
        return true;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        TControl* control = ControlOf(item.hwndItem);
        if (!control || control->ControlClass() != TControlClass::BitBtn)
            return false;
        DrawBitBtn(control->Native(), item, form.FramedButton() == control);
        result = TRUE;
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
        TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (!control)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const int background = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
        SetTextColor(dc, control->Native().textColor);
        SetBkColor(dc, GetSysColor(background));
        // Windows paints around the text with this brush, so its colour must match SetBkColor's;
        // the system owns it, so nobody deletes it.
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(background));
        return true;
    }
    }
    return false;
}
