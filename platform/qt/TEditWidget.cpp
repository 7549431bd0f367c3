#include "TEditWidget.h"

#include "QtText.h"
#include "TEdit.h"

#include <QFocusEvent>
#include <limits>

TEditWidget::TEditWidget(QWidget* parent) : QLineEdit(parent)
{
    // The program sets no limit of its own; Qt's default would stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

std::string TEdit::Text() const
{
    return ToCp1252(QtWidget(*this).text());
}

TEditWidget& QtWidget(const TEdit& control)
{
    return static_cast<TEditWidget&>(control.Native());
}
