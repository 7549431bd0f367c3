#pragma once

#include "FormShowing.h"
#include "Keys.h"
#include "OwnCaptionBar.h"
#include "TFocusKeeper.h"
#include "X11Window.h"

#include <QDialog>
#include <QKeyEvent>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Whether a Qt key event is the box's copy key (BoxRules.h).
bool IsBoxCopyKey(const QKeyEvent& event);

// Qt puts the application's name where a window's caption is empty; a box whose caption is
// empty shows an empty caption. Called when the box is about to be shown.
void KeepCaptionEmpty(QWidget& box);

// While the box is shown: when the window system gives the focus to another of the program's
// windows, which the box blocks and which drops the keys it gets (a Wayland compositor does, where
// an X11 window manager keeps the focus on the box), the box is raised and takes the focus back,
// so its keys stay with it. A Wayland client cannot take the focus (sway marks it urgent at
// most), but a window that shows anew gets it: there `showAgain` is called, which hides the box
// and shows it again.
void KeepFocusOnBox(QWidget& box, std::function<void()> showAgain);

// Beeps and puts the box's plain-text copy (BoxRules.h) on the clipboard, a NUL shown as in the
// box (ShowableText).
void CopyBoxToClipboard(const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons);

// What the message form and the standard box share: each showing is a new box, modal to the
// application, centred on its screen once it knows its size, and the active window and its
// focused control get the focus back when it closes; Ctrl+C with no other modifier beeps and
// puts the box's plain-text copy on the clipboard; the close key (IsCloseKey) closes it as its
// close box does. Caption and text are Windows-1252.
template <class Dialog> class TModalBox : public Dialog {
public:
    // Shows a new box of that class over the active window and returns when it is closed.
    template <class Box, class... Arguments> static void Execute(Arguments&&... arguments)
    {
        const TFocusKeeper focus;
        Box box(std::forward<Arguments>(arguments)..., focus.Window());
        do {
            box.m_showAgain = false;
            box.exec();
        } while (box.m_showAgain);
    }

protected:
    template <class... Arguments>
    TModalBox(std::string caption, std::string text, Arguments&&... arguments)
        : Dialog(std::forward<Arguments>(arguments)...), m_caption(std::move(caption)),
          m_text(std::move(text))
    {
        this->setWindowModality(Qt::ApplicationModal);
        FrameWindowOurselves(*this, {.close = true});
    }

    const std::string& Caption() const { return m_caption; }
    const std::string& Text() const { return m_text; }

    // The labels of the box's buttons, as they are shown.
    virtual std::vector<std::string> ButtonLabels() const = 0;

    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsBoxCopyKey(*event)) {
            CopyBoxToClipboard(m_caption, m_text, ButtonLabels());
            return;
        }
        // Also where no window manager binds the key, as the box's close box does.
        if (IsCloseKey(KeyPressOf(*event))) {
            this->close();
            return;
        }
        Dialog::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        // Qt places a dialog over its parent window; a box stands in the middle of the screen.
        KeepCaptionEmpty(*this);
        Dialog::showEvent(event);
        CentreOnItsScreen(*this);
        TakeFocusWithoutWindowManager(*this);
        if (!m_keepingFocus) {
            m_keepingFocus = true;
            KeepFocusOnBox(*this, [this] {
                m_showAgain = true;
                this->hide();
            });
        }
    }

private:
    std::string m_caption;
    std::string m_text;
    bool m_keepingFocus = false;
    bool m_showAgain = false; // hidden to be shown anew, not closed
};
