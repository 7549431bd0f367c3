#pragma once

#include "EPlatformError.h"
#include "TControl.h"
#include "TFormDescription.h"

#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

class TBitBtn;

// The toolkit's side of a form; each backend defines it (Backend.h).
class TNativeForm;

// A key as the form's key rules see it; the backend makes one of each key event.
struct TKeyPress {
    enum class Key { Enter, Escape, Tab, F4, F10, Menu, Character, Other };
    Key key = Key::Other;
    char character = 0; // with Key::Character: the Windows-1252 byte typed
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeated = false; // the keyboard's repeat of a key held down
};

// Whether the key closes the active window, a form or a box, as its close box does: Alt+F4,
// with or without Shift. A key held down closes one window, not the box and then the window
// under it.
bool IsCloseKey(const TKeyPress& key);
// Whether the key opens the focused control's context menu: the Menu key, or Shift+F10.
bool IsContextMenuKey(const TKeyPress& key);

// What a form makes of a key: the button that it clicks, if any, and whether the key is the
// form's, in which case it goes no further (the focused control never sees it).
struct TKeyOutcome {
    TBitBtn* button = nullptr;
    bool taken = false;
    bool closes = false; // the backend closes the form (Close), as its close box does
};

// What the backend does with a key, as the form's key dispatch (TForm::DispatchKey) answers it.
// Every kind but Pass means that the key is the form's: it goes no further, neither to the
// focused control nor to the toolkit's own handling of it.
struct TKeyAction {
    enum class Kind {
        Pass,        // the key goes on to the focused control, or to the toolkit
        Nothing,     // the key does nothing more
        Click,       // click `button`, as the mouse would (TBitBtn::Click)
        Focus,       // give the focus to `control`, as Tab does
        Close,       // close the form, as its close box does
        ContextMenu, // open the focused control's context menu
    };
    Kind kind = Kind::Pass;
    TBitBtn* button = nullptr;   // with Click
    TControl* control = nullptr; // with Focus
};

// The buttons whose default frame comes or goes as the focus moves, for the backend to redraw;
// nullptr where none does.
struct TDefaultFrameChange {
    TBitBtn* lost = nullptr;
    TBitBtn* gained = nullptr;
};

// A field of a form bound to the control of that name, and a handler that the layout gives to
// the clicks of some buttons; the layout compiler writes a form's list of them.
template <class Form, class Control> struct TFieldBinding {
    const char* name;
    Control* Form::*field;
};
template <class Form> struct THandlerBinding {
    const char* name;
    void (Form::*handler)();
};

// A window built from its stored layout. Before it is first shown it is scaled to the screen's
// density and placed as the layout says. Enter presses the focused button, or the default button
// from any other control; a button's access letter presses it with Alt (Shift or not), or alone
// while a button has the focus; Escape does nothing.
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

    // Whether this is the application's main form, the first one it created.
    bool IsMainForm() const;

    // The first button of a default kind (OK), or nullptr.
    TBitBtn* DefaultButton() const;
    // The button that Enter presses while `focused` has the focus, which is also the one that
    // shows the default frame: the focused button itself, or the default button.
    TBitBtn* ButtonForEnter(const TControl* focused) const;
    // The button that a key clicks while `focused` has the focus, or nullptr.
    TBitBtn* ButtonForKey(const TKeyPress& key, const TControl* focused) const;
    // The enabled-or-not controls in tab order that can take the focus (edits and buttons).
    std::vector<TControl*> TabStops() const;

    // The rules that a backend applies; each asks the backend's TakesInput which controls are
    // there for the user now.

    // What a key in the window does while `focused` has the focus: only a plain Enter (no Shift,
    // Ctrl or Alt) and Escape are always the form's, the one pressing the focused or the default
    // button, the other nothing; an access key is the form's when it presses a button; the close
    // key (IsCloseKey) is the form's and closes it. The backend clicks the button or closes the
    // form and, when the key is taken, keeps it from the focused control.
    TKeyOutcome TakeKey(const TKeyPress& key, const TControl* focused) const;
    // The tab stop that Tab (or Shift+Tab, `backwards`) moves to from `from`, round the end, or
    // nullptr when none takes input. From a control that is no tab stop, or from none, Tab goes
    // to the first stop and Shift+Tab to the last.
    TControl* NextTabStop(const TControl* from, bool backwards) const;
    // Where the focus goes when the window is activated and no control holds it: the first tab
    // stop that takes input, or nullptr.
    TControl* FirstTabStop() const;

    // The one key dispatch: what the backend does with a key pressed in the window while
    // `focused` has the focus, Tab and Shift+Tab included. The backend asks it about every key
    // before the focused control sees it and carries out the answer: TakeKey's button is a Click,
    // its close key a Close and its other taken keys are Nothing; Tab and Shift+Tab without Ctrl
    // or Alt move the focus by NextTabStop (Nothing when no stop takes input); the context menu
    // key (IsContextMenuKey) is ContextMenu; every other key is Pass.
    TKeyAction DispatchKey(const TKeyPress& key, const TControl* focused) const;

    // The default frame. It shows on one button, the one Enter would press from the control
    // that has the focus (ButtonForEnter); before any control had the focus that is the default
    // button. The backend calls FocusMoved whenever a control of this form gets the focus, and
    // redraws the buttons whose frame the answer says came or went; it draws the frame on
    // FramedButton() alone.
    TDefaultFrameChange FocusMoved(const TControl* now);
    TBitBtn* FramedButton() const { return ButtonForEnter(m_focused); }
    // The control that last got the focus (FocusMoved), or nullptr before any did.
    const TControl* LastFocused() const { return m_focused; }

    // The backend calls this once the window has closed: closing the main form terminates the
    // application.
    void Closed();

    // The toolkit's window, for the backend that made it.
    TNativeForm& Native() const { return *m_native; }

protected:
    // Builds the window and its controls from the layout, hidden.
    explicit TForm(const TFormDescription& layout);

    // Binds a field to the control of that name; the layout compiler makes sure it is there, so
    // a miss is a programming error.
    template <class Control> void Bind(Control*& field, std::string_view name)
    {
        TControl* control = FindControl(name);
        if (!control || control->ControlClass() != Control::kClass)
            throw EPlatformError("the layout lacks a control of the form");
        field = static_cast<Control*>(control);
    }

    // Makes every button whose click the layout gives to `handlerName` call `handler`.
    void SetHandler(std::string_view handlerName, std::function<void()> handler);

    // Binds the fields and handlers of the layout compiler's list (a tuple of TFieldBinding and
    // THandlerBinding) to this form's controls.
    template <class Form, class... Bindings>
    void BindLayout(Form& self, const std::tuple<Bindings...>& bindings)
    {
        std::apply([&](const auto&... binding) { (BindOne(self, binding), ...); }, bindings);
    }

private:
    template <class Form, class Control>
    void BindOne(Form& self, const TFieldBinding<Form, Control>& binding)
    {
        Bind(self.*binding.field, binding.name);
    }
    template <class Form> void BindOne(Form& self, const THandlerBinding<Form>& binding)
    {
        SetHandler(binding.name, [&self, handler = binding.handler] { (self.*handler)(); });
    }

    // For the backend's constructor: makes the control of the description's class with its
    // toolkit's side and adds it to the form's controls, in the layout's order.
    TControl& AddControl(const TControlDescription& description, TNativeControl& native);

    const TFormDescription* m_layout;
    std::vector<std::unique_ptr<TControl>> m_controls;
    std::unique_ptr<TNativeForm> m_native;
    const TControl* m_focused = nullptr;
};

// Whether the control is there for the user now: enabled, and shown or shown with its window.
// Each backend defines it for its controls (Backend.h).
bool TakesInput(const TControl& control);
