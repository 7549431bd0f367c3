#pragma once

#include "ModalBox.h"
#include "TMessageForm.h"

class QLabel;
class QPushButton;

// The message form's dialog: a fixed-size window with its caption, an optional 32 x 32 icon at
// the top left, the text beside it (plain text, wrapped at most half the screen wide) and one
// "OK" below, which Enter and Escape both press; in the system's message font.
class TMessageFormWidget : public TModalBox<QDialog> {
    Q_OBJECT

public:
    TMessageFormWidget(const std::string& caption, TMessageIcon icon, const std::string& text,
                       QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }

protected:
    std::vector<std::string> ButtonLabels() const override;
    // Tells screen readers that an alert opened, as the standard box does.
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_ok = nullptr;
};
