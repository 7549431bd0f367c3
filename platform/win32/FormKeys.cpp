// The keys and the focus of a form on Windows: the form's shared key rules decide, this file
// feeds them Windows' key messages and moves the focus through the tab stops.

#include "TBitBtn.h"
#include "TForm.h"
#include "TNativeForm.h"
#include "WideText.h"

void TNativeForm::RestoreFocus()
{
    if (TControl* target = focused ? focused : form.FirstTabStop())
        SetFocus(target->Native().window);
}

void TNativeForm::FocusChanged(TControl* now)
{
    focused = now;
    // The default frame follows the button that Enter would press.
    for (const auto& native : controls)
        if (native->control && native->control->ControlClass() == TControlClass::BitBtn)
            InvalidateRect(native->window, nullptr, FALSE);
}

void TNativeForm::MoveFocus(bool backwards)
{
    if (TControl* next = form.NextTabStop(focused, backwards))
        SetFocus(next->Native().window);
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
            if (modifiers.ctrl || modifiers.alt)
                return false;
            MoveFocus(modifiers.shift);
            return true;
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
    const TKeyOutcome outcome = form.TakeKey(key, focused);
    if (outcome.button)
        outcome.button->Click();
    return outcome.taken;
}
