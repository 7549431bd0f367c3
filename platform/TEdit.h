#pragma once

#include <QLineEdit>

// A single-line edit that selects its whole text whenever it gets the focus other than by the
// mouse, so a new count can be typed straight over the old one. It takes texts of any length.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
