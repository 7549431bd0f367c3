#pragma once

#include "TNativeControl.h"

#include <QLineEdit>

// An edit's widget: a single line that selects its whole text whenever it gets the focus other
// than by the mouse, so a new count can be typed straight over the old one. It takes texts of any
// length, and of a text with line breaks its first line.
class TEditWidget : public QLineEdit, public TNativeControl {
    Q_OBJECT

public:
    explicit TEditWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SelectWholeText();
};
