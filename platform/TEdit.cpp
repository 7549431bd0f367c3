#include "platform/TEdit.h"

#include <QFocusEvent>
#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // The program sets no limit of its own; Qt's default would stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}
