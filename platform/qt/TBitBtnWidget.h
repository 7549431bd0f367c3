#pragma once

#include "TFormDescription.h"
#include "TNativeControl.h"

#include <QPushButton>

// A bitmap button's widget: the glyph of its kind left of its caption; a click by mouse, Space or
// access key is its control's Click. The form, not the button, decides what Enter presses, so
// the button ignores Enter itself.
class TBitBtnWidget : public QPushButton, public TNativeControl {
    Q_OBJECT

public:
    explicit TBitBtnWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    // Shows the kind's glyph; a default kind (OK) makes the button show the default frame.
    void SetKind(TBitBtnKind kind);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
