#include "TEditWidget.h"

#include "QtText.h"
#include "TEdit.h"

#include <QFocusEvent>
#include <QTimer>
#include <limits>

TEditWidget::TEditWidget(QWidget* parent) : QLineEdit(parent)
{
    // The program sets no limit of its own; Qt's default would stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void TEditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        SelectWholeText();
        return;
    }
    // The window has the focus back (a box has closed): selected before a screen reader has
    // heard of the focus, the selection would be announced on its own and then again with the
    // field; selected after, it is announced once, as a change in the field just presented.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            SelectWholeText();
    });
}

void TEditWidget::SelectWholeText()
{
    // Selecting anew what is selected already still tells screen readers of a change.
    if (selectionStart() == 0 && selectionLength() == text().size())
        return;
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
