#pragma once

#include "BoxWindow.h"
#include "ModalBox.h"

#include <memory>

class QLabel;
class QPushButton;

// The message form's dialog: a fixed-size window with its caption, an optional 32 x 32 icon at
// the top left, the text beside it (plain text, wrapped at most half the screen wide) and one
// "OK" below, which Enter and Escape both press; in the system's message font. It is the box
// window that the shared box recipe measures and runs, and it stands arranged once made.
class TMessageFormWidget : public TModalBox<QDialog>, public TBoxWindow {
    Q_OBJECT

public:
    TMessageFormWidget(const std::string& caption, TMessageIcon icon, const std::string& text,
                       QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_ok; }

    using TBoxWindow::Caption;
    using TBoxWindow::Text;

    int LineHeight() const override;
    TSize ButtonSizeHint() const override;
    TBounds ScreenArea() const override;
    TBounds WorkArea() const override;
    TSize LayOutText(int widthLimit, int heightLimit) override;
    int CaptionClientWidth(int margin) const override;
    TSize FrameSize(TSize client) const override;
    void Arrange(const TBoxArrangement& arrangement, TPoint frameCorner) override;
    void RunModal() override;
    void Beep() override;
    void PutOnClipboard(const std::string& text) override;

protected:
    bool TakeCopyKeyOf(const TBoxKey& key) override;
    // Tells screen readers that an alert opened, as the standard box does.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_ok = nullptr;
};

// A new message form over the active window, which gets the focus back once the box has gone.
std::unique_ptr<TBoxWindow> NewMessageForm(const std::string& caption, TMessageIcon icon,
                                           const std::string& text);
