/*
 * Sets up a QLabel as a raised, filled panel with a centred plain-text caption.
 */
#include "platform/TPanel.h"

TPanel::TPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}
