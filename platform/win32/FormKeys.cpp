// The keys and the focus of a form on Windows: the form's shared key rules decide, this file
// feeds them Windows' key messages and moves the focus through the tab stops.

#include "TBitBtn.h"
#include "TForm.h"
#include "TNativeForm.h"
#include "WideText.h"

void TNativeForm::RestoreFocus()
{
    TControl* target = focused;
    if (!target) {
        const std::vector<TControl*> stops = form.TabStops();
        for (TControl* stop : stops)
            if (IsWindowEnabled(stop->Native().window) && IsWindowVisible(stop->Native().window)) {
                target = stop;
                break;
            }
    }
    if (target)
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
    std::vector<TControl*> stops;
    for (TControl* stop : form.TabStops())
        if (IsWindowEnabled(stop->Native().window) && IsWindowVisible(stop->Native().window))
            stops.push_back(stop);
    if (stops.empty())
        return;
    std::size_t index = 0;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focused)
            index = backwards ? i + stops.size() - 1 : i + 1;
    SetFocus(stops[index % stops.size()]->Native().window);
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
            return true; // Escape does nothing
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
    TBitBtn* button = form.ButtonForKey(key, focused);
    if (button && IsWindowEnabled(button->Native().window) &&
        IsWindowVisible(button->Native().window)) {
        button->Click();
        return true;
    }
    // An Enter that presses nothing is still the form's, not the edit's.
    return key.key == TKeyPress::Key::Enter;
}
