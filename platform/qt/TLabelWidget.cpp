/*
 * Shows plain text and resizes itself to fit whenever its font changes.
 */
#include "TLabelWidget.h"

#include "TLabel.h"

#include <QEvent>

TLabelWidget::TLabelWidget(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabelWidget::AdjustBounds()
{
    resize(sizeHint());
}

void TLabelWidget::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

TLabelWidget& QtWidget(const TLabel& control)
{
    // The cast is unchecked: a TLabel's native side must be a TLabelWidget.
    return static_cast<TLabelWidget&>(control.Native());
}
