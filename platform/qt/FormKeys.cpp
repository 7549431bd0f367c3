/*
 * Translates a Qt key event into a TKeyPress, asks the form which button it presses given the
 * focused control, and clicks that button's widget.
 */
#include "FormKeys.h"

#include "Natives.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TBitBtnWidget.h"
#include "TForm.h"

#include <QKeyEvent>

namespace {

TKeyPress KeyPressOf(const QKeyEvent& event)
{
    TKeyPress key;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    key.shift = modifiers & Qt::ShiftModifier;
    key.ctrl = modifiers & Qt::ControlModifier;
    key.alt = modifiers & Qt::AltModifier;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        key.key = TKeyPress::Key::Enter;
    } else if (event.key() == Qt::Key_Escape) {
        key.key = TKeyPress::Key::Escape;
    } else if (event.text().size() == 1) {
        key.key = TKeyPress::Key::Character;
        key.character = ToCp1252(event.text()).front();
    }
    // A key without text, such as F1, leaves key.key at its default, with only the modifiers set.
    return key;
}

} // namespace

bool PressButtonForKey(const TForm& form, const QKeyEvent& event)
{
    const TKeyPress key = KeyPressOf(event);
    TBitBtn* button = form.ButtonForKey(key, ControlOf(QtWidget(form).focusWidget()));
    const bool plainEnter = key.key == TKeyPress::Key::Enter && !key.shift && !key.ctrl && !key.alt;
    if (!button)
        return plainEnter;
    TBitBtnWidget& widget = QtWidget(*button);
    // A plain Enter also clicks a hidden button, while other keys need a visible one. On a
    // disabled button Enter clicks nothing but still counts as handled.
    if (!widget.isEnabled() || (!plainEnter && !widget.isVisible()))
        return plainEnter;
    widget.click();
    return true;
}
