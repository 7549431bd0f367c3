// The keys and the focus of a form on Windows: the form's shared key dispatch decides, this file
// feeds it Windows' key messages and carries out its answer.

#include "TBitBtn.h"
#include "TForm.h"
#include "TNativeForm.h"
#include "WideText.h"

void TNativeForm::RestoreFocus()
{
    if (const TControl* target = form.LastFocused() ? form.LastFocused() : form.FirstTabStop())
        SetFocus(target->Native().window);
}

void TNativeForm::FocusChanged(TControl* now)
{
    const TDefaultFrameChange change = form.FocusMoved(now);
    for (const TBitBtn* button : {change.lost, change.gained})
        if (button)
            InvalidateRect(button->Native().window, nullptr, FALSE);
}

bool TNativeForm::TakeKey(const MSG& message)
{
    const TModifiers modifiers = CurrentModifiers();
    TKeyPress key;
    key.shift = modifiers.shift;
    key.ctrl = modifiers.ctrl;
    key.alt = modifiers.alt;
    switch (message.message) {
    case WM_KEYDOWN:
        switch (message.wParam) {
        case VK_TAB:
            key.key = TKeyPress::Key::Tab;
            break;
        case VK_RETURN:
            key.key = TKeyPress::Key::Enter;
            break;
        case VK_ESCAPE:
            key.key = TKeyPress::Key::Escape;
            break;
        default:
            return false;
        }
        break;
    case WM_SYSKEYDOWN:
        if (message.wParam != VK_RETURN)
            return false; // Alt+F4, Alt+Space and the rest go to Windows
        key.key = TKeyPress::Key::Enter;
        break;
    case WM_CHAR:
    case WM_SYSCHAR: {
        const wchar_t typed = static_cast<wchar_t>(message.wParam);
        key.key = TKeyPress::Key::Character;
        key.character = Cp1252FromWide(std::wstring_view(&typed, 1)).front();
        key.alt = message.message == WM_SYSCHAR;
        break;
    }
    default:
        return false;
    }
    const TKeyAction action = form.DispatchKey(key, form.LastFocused());
    switch (action.kind) {
    case TKeyAction::Kind::Pass:
    case TKeyAction::Kind::ContextMenu: // Windows opens it from the key itself
        return false;
    case TKeyAction::Kind::Click:
        action.button->Click();
        break;
    case TKeyAction::Kind::Focus:
        SetFocus(action.control->Native().window);
        break;
    case TKeyAction::Kind::Close:
        form.Close();
        break;
    case TKeyAction::Kind::Nothing:
        break;
    }
    return true;
}
