#pragma once

#include "TNativeControl.h"

#include <QLabel>

// A panel's widget: raised, in the button-face colour, its caption centred both ways.
class TPanelWidget : public QLabel, public TNativeControl {
    Q_OBJECT

public:
    explicit TPanelWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }
};
