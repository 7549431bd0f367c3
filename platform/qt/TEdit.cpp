/*
 * Selects the whole text when the focus comes other than by mouse or popup.
 */
#include "platform/TEdit.h"

#include <QFocusEvent>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}
