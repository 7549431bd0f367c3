#include "TPanelWidget.h"

#include "TPanel.h"

TPanelWidget::TPanelWidget(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Button);
    // Against a button-face background Qt would pick the button-text colour; the caption keeps
    // the font's own colour.
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
}

TPanelWidget& QtWidget(const TPanel& control)
{
    return static_cast<TPanelWidget&>(control.Native());
}
