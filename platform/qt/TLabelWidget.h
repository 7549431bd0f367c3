#pragma once

#include "TNativeControl.h"

#include <QLabel>

// A label's widget: plain text that keeps its top-left corner and takes the size of its text in
// its own font, also after the font changes.
class TLabelWidget : public QLabel, public TNativeControl {
    Q_OBJECT

public:
    explicit TLabelWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    void AdjustBounds();

protected:
    void changeEvent(QEvent* event) override;
};
