#pragma once

#include "EPlatformError.h"
#include "TControl.h"
#include "TFormDescription.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TBitBtn;

// The toolkit's side of a form; each backend defines it.
class TNativeForm;

// A key as the form's key rules see it.
struct TKeyPress {
    enum class Key { Enter, Escape, Character, Other };
    Key key = Key::Other;
    char character = 0; // with Key::Character: the Windows-1252 byte typed
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// A window built from its stored layout. Before it is first shown it is scaled to the screen's
// density and placed as the layout says. Enter presses the focused button, or the default button
// from any other control; a button's access letter presses it with Alt, or alone while a button
// has the focus; Escape does nothing.
class TForm {
public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const TFormDescription& Layout() const { return *m_layout; }

    // Shows the window; the first showing scales, places and focuses it.
    void Show();
    // Closes the window; closing the application's main form ends the event loop.
    void Close();

    // The controls in the layout's order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return m_controls; }
    // The control of that name, or nullptr.
    TControl* FindControl(std::string_view name) const;

    // The first button of the OK kind, or nullptr.
    TBitBtn* DefaultButton() const;
    // The button that Enter presses while `focused` has the focus, which is also the one that
    // shows the default frame: the focused button itself, or the default button.
    TBitBtn* ButtonForEnter(const TControl* focused) const;
    // The button that a key clicks while `focused` has the focus, or nullptr.
    TBitBtn* ButtonForKey(const TKeyPress& key, const TControl* focused) const;
    // The enabled-or-not controls in tab order that can take the focus (edits and buttons).
    std::vector<TControl*> TabStops() const;

    // The toolkit's window, for the backend that made it.
    TNativeForm& Native() const { return *m_native; }

protected:
    // Builds the window and its controls from the layout, hidden.
    explicit TForm(const TFormDescription& layout);

    // Binds a field to the control of that name; the layout compiler and the form's own
    // static_assert make sure it is there, so a miss is a programming error.
    template <class Control> void Bind(Control*& field, std::string_view name)
    {
        TControl* control = FindControl(name);
        if (!control || control->ControlClass() != Control::kClass)
            throw EPlatformError("the layout lacks a control of the form");
        field = static_cast<Control*>(control);
    }

    // Makes every button whose click the layout gives to `handlerName` call `handler`.
    void SetHandler(std::string_view handlerName, std::function<void()> handler);

private:
    const TFormDescription* m_layout;
    std::vector<std::unique_ptr<TControl>> m_controls;
    std::unique_ptr<TNativeForm> m_native;
};
