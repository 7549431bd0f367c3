/*
 * Translates a Qt key event into the TKeyPress that the shared key rules read, and opens a
 * widget's context menu by sending it the event that a menu key would cause. Neither function
 * keeps any state.
 */
#include "Keys.h"

#include "QtText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

TKeyPress KeyPressOf(const QKeyEvent& event)
{
    TKeyPress key;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    key.shift = modifiers & Qt::ShiftModifier;
    key.ctrl = modifiers & Qt::ControlModifier;
    key.alt = modifiers & Qt::AltModifier;
    key.repeated = event.isAutoRepeat();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.key = TKeyPress::Key::Enter;
        break;
    case Qt::Key_Escape:
        key.key = TKeyPress::Key::Escape;
        break;
    case Qt::Key_Tab:
        key.key = TKeyPress::Key::Tab;
        break;
    case Qt::Key_Backtab:
        // Qt's name for Shift+Tab.
        key.key = TKeyPress::Key::Tab;
        key.shift = true;
        break;
    case Qt::Key_F4:
        key.key = TKeyPress::Key::F4;
        break;
    case Qt::Key_F10:
        key.key = TKeyPress::Key::F10;
        break;
    case Qt::Key_Menu:
        key.key = TKeyPress::Key::Menu;
        break;
    default:
        // Only text of exactly one UTF-16 unit counts as a character: Shift alone has empty text,
        // so key.key keeps its default value.
        if (event.text().size() == 1) {
            key.key = TKeyPress::Key::Character;
            key.character = ToCp1252(event.text()).front();
        }
        break;
    }
    return key;
}

void OpenContextMenuFromKeyboard(QWidget& widget)
{
    const QRect cursor = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : widget.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget.mapToGlobal(at));
    // Sent rather than posted: the event lives on the stack, and sendEvent returns only once it
    // has been handled.
    QApplication::sendEvent(&widget, &event);
}
