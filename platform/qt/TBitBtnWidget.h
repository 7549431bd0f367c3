#pragma once

#include "Natives.h"
#include "TFormDescription.h"

#include <QPushButton>

// A bitmap button's widget: the glyph of its kind left of its caption; a click by mouse, Space or
// access key is its control's Click. The form, not the button, decides what Enter presses, so
// the button ignores Enter itself.
class TBitBtnWidget : public QPushButton, public TNativeControl {
    Q_OBJECT

public:
    explicit TBitBtnWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    TBitBtnKind Kind() const { return m_kind; }
    // Shows the kind's glyph; the OK kind makes the button show the default frame.
    void SetKind(TBitBtnKind kind);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBitBtnKind m_kind = TBitBtnKind::bkCustom;
};
