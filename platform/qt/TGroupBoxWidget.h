#pragma once

#include "Natives.h"

#include <QGroupBox>

// A group box's widget: a framed group under a caption; it takes no focus itself.
class TGroupBoxWidget : public QGroupBox, public TNativeControl {
    Q_OBJECT

public:
    explicit TGroupBoxWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }
};
