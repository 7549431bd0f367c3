#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

enum class TMessageIcon { None, Information };

// The modal message box: a fixed-size dialog with its caption, an optional 32 × 32 icon at the
// top left, the text beside it (plain text, wrapped at most half the screen wide) and one "OK"
// button below, which Enter and Escape both press. Ctrl+C copies the box as plain text.
class TMessageForm : public QDialog {
    Q_OBJECT

public:
    TMessageForm(const QString& caption, TMessageIcon icon, const QString& text,
                 QWidget* parent = nullptr);

    // Shows a new box modally, over the active window, and returns when it is closed.
    static void Execute(const QString& caption, TMessageIcon icon, const QString& text);

    QPushButton* OkButton() const { return m_ok; }
    QLabel* TextLabel() const { return m_textLabel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Arrange();

    QString m_text;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_ok = nullptr;
};

// Qt puts the application's name where a window's caption is empty; a box whose caption is
// empty shows an empty caption. Call when the box is about to be shown.
void KeepCaptionEmpty(QWidget& box);

// Whether the key is Ctrl+C with no other modifier, the copy key of every box.
bool IsBoxCopyKey(const QKeyEvent* event);

// Beeps and puts the box's plain-text copy on the clipboard.
void CopyBoxToClipboard(const QString& caption, const QString& text, const QStringList& buttons);
