#include "TGroupBoxWidget.h"

#include "TGroupBox.h"

TGroupBoxWidget::TGroupBoxWidget(QWidget* parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

TGroupBoxWidget& QtWidget(const TGroupBox& control)
{
    return static_cast<TGroupBoxWidget&>(control.Native());
}
