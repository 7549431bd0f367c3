#pragma once

#include <QMessageBox>

// Qt's standard message box for reports: plain text, fitted to the screen, modal to the
// application, and copied on Ctrl+C in the same form as the message form.
class TStandardMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TStandardMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                        QWidget* parent = nullptr);

    // Shows a new box with one OK button and returns when it is closed.
    static void Execute(QMessageBox::Icon icon, const QString& caption, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_text;
};
