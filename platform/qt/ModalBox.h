#pragma once

#include "BoxRules.h"
#include "FormShowing.h"
#include "Keys.h"
#include "OwnCaptionBar.h"
#include "TFocusKeeper.h"
#include "X11Window.h"

#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A Qt key event as the box rules' copy key sees it (IsBoxCopyKey): the key's letter in upper
// case, whatever the keyboard's character for it with Ctrl, and the modifiers.
struct TBoxKey {
    char letter;
    bool shift, ctrl, alt;
};
TBoxKey BoxKeyOf(const QKeyEvent& event);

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

// Puts a box's Windows-1252 copy on the clipboard, a NUL shown as in the box (ShowableText).
void PutBoxCopyOnClipboard(const std::string& copy);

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
        box.RunModalLoop();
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

    // Runs the box until it is closed, showing it anew whenever it was hidden to be.
    void RunModalLoop()
    {
        do {
            m_showAgain = false;
            this->exec();
        } while (m_showAgain);
    }

    const std::string& Caption() const { return m_caption; }
    const std::string& Text() const { return m_text; }

    // The copy key: whether the key was it (the box beeps and copies itself then).
    virtual bool TakeCopyKeyOf(const TBoxKey& key) = 0;

    void keyPressEvent(QKeyEvent* event) override
    {
        if (TakeCopyKeyOf(BoxKeyOf(*event)))
            return;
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

class QScreen;
class QWidget;

// What the box rules (BoxRules.h) need measured in Qt.

// Room that a window manager's caption bar and frame take around a box, so that a box of the
// largest text still fits on the screen whole.
inline constexpr int kTitleAllowance = 48;

// The screen a box over `parent` stands on (the primary screen without a parent), and the part
// of it that the box may fill.
QScreen* BoxScreen(const QWidget* parent);
QRect BoxScreenArea(const QWidget* parent);

// How many lines of text in this font fit into so many pixels (at least one).
int LinesThatFit(const QFont& font, int height);

// The client width that a box needs for its caption bar to show its whole caption beside the
// bar's icon and buttons: measured where the program draws the bar itself (OwnCaptionBar.h),
// else estimated (CaptionBarWidth), as window managers do not tell their title font; the
// caption is measured in the bold face of the box's font.
int CaptionBarWidthFor(const QString& caption, const QFont& font);
