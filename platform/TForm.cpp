// The key rules and the bindings of a form, the same for every toolkit. The backend builds the
// window itself (constructor, destructor, Show, Close).

#include "TForm.h"

#include "AccessLetter.h"
#include "TBitBtn.h"

TControl* TForm::FindControl(std::string_view name) const
{
    for (const auto& control : m_controls)
        if (name == control->Name())
            return control.get();
    return nullptr;
}

TBitBtn* TForm::DefaultButton() const
{
    for (const auto& control : m_controls)
        if (auto* button = dynamic_cast<TBitBtn*>(control.get());
            button && button->Kind() == TBitBtnKind::bkOK)
            return button;
    return nullptr;
}

TBitBtn* TForm::ButtonForEnter(const TControl* focused) const
{
    if (auto* button = dynamic_cast<const TBitBtn*>(focused); button && &button->Form() == this)
        return const_cast<TBitBtn*>(button);
    return DefaultButton();
}

TBitBtn* TForm::ButtonForKey(const TKeyPress& key, const TControl* focused) const
{
    switch (key.key) {
    case TKeyPress::Key::Enter:
        // Only an Enter without Shift, Ctrl or Alt counts.
        return key.shift || key.ctrl || key.alt ? nullptr : ButtonForEnter(focused);
    case TKeyPress::Key::Character: {
        // With Alt a letter is an access key anywhere; alone, only while a button has the
        // focus, since a button takes no characters (an edit takes them as typed).
        const bool onButton = dynamic_cast<const TBitBtn*>(focused) != nullptr;
        if (key.ctrl || !(key.alt || onButton))
            return nullptr;
        for (const auto& control : m_controls)
            if (auto* button = dynamic_cast<TBitBtn*>(control.get());
                button && IsAccessLetter(key.character, AccessLetter(button->Caption())))
                return button;
        return nullptr;
    }
    case TKeyPress::Key::Escape:
    case TKeyPress::Key::Other:
        break;
    }
    return nullptr;
}

std::vector<TControl*> TForm::TabStops() const
{
    std::vector<TControl*> stops;
    for (const char* name : m_layout->tabOrder) {
        TControl* control = FindControl(name);
        if (control && (control->ControlClass() == TControlClass::Edit ||
                        control->ControlClass() == TControlClass::BitBtn))
            stops.push_back(control);
    }
    return stops;
}

void TForm::SetHandler(std::string_view handlerName, std::function<void()> handler)
{
    for (const auto& control : m_controls)
        if (auto* button = dynamic_cast<TBitBtn*>(control.get());
            button && button->Description().onClick && handlerName == button->Description().onClick)
            button->OnClick = handler;
}
