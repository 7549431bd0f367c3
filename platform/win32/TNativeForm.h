#pragma once

#include "KeyTarget.h"
#include "TFormDescription.h"
#include "Win32.h"

#include <memory>
#include <vector>

class TControl;
class TForm;

// The Windows side of a control: its window, the font it draws in and, for a bitmap button, its
// glyphs. It owns the control's window (WindowClass.h): the window's messages reach it.
class TNativeControl {
public:
    TNativeControl() = default;
    ~TNativeControl();
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    HWND window = nullptr;
    TControl* control = nullptr; // set once the form has made the control
    HFONT font = nullptr;        // the font it shows, its own or one of its parent's
    bool ownsFont = false;
    COLORREF textColor = 0;
    WNDPROC classProcedure = nullptr; // the procedure of Windows' own class, for subclassed ones
    HBITMAP glyph = nullptr;          // a bitmap button's glyph and its greyed twin
    HBITMAP disabledGlyph = nullptr;
    bool mousePressed = false; // an edit gets the focus from a click of the mouse
};

// The Windows side of a form: its top-level window, the window font and the controls' sides,
// in the layout's order. It applies the form's key rules before Windows sees a key.
class TNativeForm final : public TKeyTarget {
public:
    explicit TNativeForm(TForm& form);
    ~TNativeForm();

    TForm& form;
    HWND window = nullptr;
    HFONT windowFont = nullptr;
    SIZE clientSize{}; // scaled to the screen
    std::vector<std::unique_ptr<TNativeControl>> controls;
    bool shownBefore = false;

    bool TakeKey(const MSG& message) override;

    // The control whose window that is, or nullptr.
    TControl* ControlOf(HWND control) const;
    // Gives the focus to the control that had it last, or to the first tab stop.
    void RestoreFocus();
    // Tells the form which control got the focus and redraws the buttons whose default frame
    // comes or goes.
    void FocusChanged(TControl* now);

    // Handles the messages that a form and its group boxes get from their controls; false when
    // the message is not one of them.
    bool HandleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
