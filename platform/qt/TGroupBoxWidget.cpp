#include "TGroupBoxWidget.h"

#include "TGroupBox.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <qdrawutil.h>

TGroupBoxWidget::TGroupBoxWidget(QWidget* parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QRect TGroupBoxWidget::FrameRect() const
{
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect TGroupBoxWidget::CaptionRect() const
{
    // The caption starts a character's width in from the frame's corner.
    const QFontMetrics metrics = fontMetrics();
    const QRect text = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, title());
    return QRect(metrics.averageCharWidth(), 0, text.width(), metrics.height());
}

void TGroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = CaptionRect();
    // The frame is etched: a shadow line with a light one beside it. It leaves a gap of a couple
    // of pixels on either side of the caption.
    const int gap = std::max(1, fontMetrics().height() / 6);
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) - caption.adjusted(-gap, 0, gap, 0));
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    painter.setClipping(false);
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}

TGroupBoxWidget& QtWidget(const TGroupBox& control)
{
    return static_cast<TGroupBoxWidget&>(control.Native());
}
