#pragma once

#include <QGroupBox>

// A framed group of controls under a caption; it takes no focus itself. The frame fills the box
// and its top line runs through the middle of the caption, which interrupts it near the left.
class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr);

    // Where the frame and the caption are drawn, in the box's own coordinates.
    QRect FrameRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
