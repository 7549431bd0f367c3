#pragma once

#include "TNativeControl.h"

#include <QGroupBox>

// A group box's widget: a framed group under a caption; it takes no focus itself. The frame fills
// the box and its top line runs through the middle of the caption, which interrupts it near the
// left.
class TGroupBoxWidget : public QGroupBox, public TNativeControl {
    Q_OBJECT

public:
    explicit TGroupBoxWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    // Where the frame and the caption are drawn, in the box's own coordinates.
    QRect FrameRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
