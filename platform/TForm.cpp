// The rules of a form that are the same for every toolkit: its controls, keys, tab stops,
// closing and bindings. The backend builds the window itself (constructor, destructor, Show,
// Close) and applies what the rules return.

#include "TForm.h"

#include "AccessLetter.h"
#include "EPlatformError.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <algorithm>

namespace {

std::unique_ptr<TControl> MakeControl(TForm& form, const TControlDescription& description,
                                      TNativeControl& native)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return std::make_unique<TPanel>(form, description, native);
    case TControlClass::GroupBox:
        return std::make_unique<TGroupBox>(form, description, native);
    case TControlClass::Label:
        return std::make_unique<TLabel>(form, description, native);
    case TControlClass::Edit:
        return std::make_unique<TEdit>(form, description, native);
    case TControlClass::BitBtn:
        return std::make_unique<TBitBtn>(form, description, native);
    }
    throw EPlatformError("a control of an unknown class");
}

} // namespace

bool IsCloseKey(const TKeyPress& key)
{
    return key.key == TKeyPress::Key::F4 && key.alt && !key.ctrl && !key.repeated;
}

bool IsContextMenuKey(const TKeyPress& key)
{
    if (key.ctrl || key.alt)
        return false;
    return key.key == TKeyPress::Key::Menu || (key.key == TKeyPress::Key::F10 && key.shift);
}

TControl& TForm::AddControl(const TControlDescription& description, TNativeControl& native)
{
    m_controls.push_back(MakeControl(*this, description, native));
    return *m_controls.back();
}

bool TForm::IsMainForm() const
{
    return Application && Application->MainForm() == this;
}

void TForm::Closed()
{
    if (IsMainForm())
        Application->Terminate();
}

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
            button && DescriptionOf(button->Kind()).isDefault)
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
    case TKeyPress::Key::Tab:
    case TKeyPress::Key::F4:
    case TKeyPress::Key::F10:
    case TKeyPress::Key::Menu:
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

TKeyOutcome TForm::TakeKey(const TKeyPress& key, const TControl* focused) const
{
    TKeyOutcome outcome;
    TBitBtn* button = ButtonForKey(key, focused);
    if (button && TakesInput(*button))
        outcome.button = button;
    switch (key.key) {
    case TKeyPress::Key::Enter:
        // A plain Enter is the form's also when no button is there to press; with a modifier it
        // is the focused control's.
        outcome.taken = !key.shift && !key.ctrl && !key.alt;
        break;
    case TKeyPress::Key::Escape:
        outcome.taken = true;
        break;
    case TKeyPress::Key::Character:
        outcome.taken = outcome.button != nullptr;
        break;
    case TKeyPress::Key::F4:
        // Held down, Alt+F4 closes the form once; its repeats are the form's all the same.
        outcome.taken = key.alt && !key.ctrl;
        outcome.closes = IsCloseKey(key);
        break;
    case TKeyPress::Key::Tab:
    case TKeyPress::Key::F10:
    case TKeyPress::Key::Menu:
    case TKeyPress::Key::Other:
        break;
    }
    return outcome;
}

TKeyAction TForm::DispatchKey(const TKeyPress& key, const TControl* focused) const
{
    using Kind = TKeyAction::Kind;
    if (key.key == TKeyPress::Key::Tab) {
        // Ctrl+Tab and Alt+Tab belong to the control or to the system.
        if (key.ctrl || key.alt)
            return {};
        TControl* next = NextTabStop(focused, key.shift);
        return next ? TKeyAction{.kind = Kind::Focus, .control = next}
                    : TKeyAction{.kind = Kind::Nothing};
    }
    if (IsContextMenuKey(key))
        return {.kind = Kind::ContextMenu};
    const TKeyOutcome outcome = TakeKey(key, focused);
    if (outcome.closes)
        return {.kind = Kind::Close};
    if (outcome.button)
        return {.kind = Kind::Click, .button = outcome.button};
    return {.kind = outcome.taken ? Kind::Nothing : Kind::Pass};
}

TDefaultFrameChange TForm::FocusMoved(const TControl* now)
{
    if (now && &now->Form() != this)
        return {};
    TBitBtn* before = FramedButton();
    m_focused = now;
    TBitBtn* after = FramedButton();
    if (before == after)
        return {};
    return {before, after};
}

TControl* TForm::NextTabStop(const TControl* from, bool backwards) const
{
    std::vector<TControl*> stops = TabStops();
    std::erase_if(stops, [](const TControl* stop) { return !TakesInput(*stop); });
    if (stops.empty())
        return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end())
        return backwards ? stops.back() : stops.front();
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    return stops[(backwards ? index + stops.size() - 1 : index + 1) % stops.size()];
}

TControl* TForm::FirstTabStop() const
{
    return NextTabStop(nullptr, false);
}

void TForm::SetHandler(std::string_view handlerName, std::function<void()> handler)
{
    for (const auto& control : m_controls)
        if (auto* button = dynamic_cast<TBitBtn*>(control.get());
            button && button->Description().onClick && handlerName == button->Description().onClick)
            button->OnClick = handler;
}
