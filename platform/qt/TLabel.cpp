/*
 * Shows its caption as plain text and, while auto-sizing is on, fits its size to the text.
 */
#include "platform/TLabel.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (m_autoSize)
        resize(sizeHint());
}

void TLabel::changeEvent(QEvent* event)
{
    // The base class first, so that sizeHint() knows the new font.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}
