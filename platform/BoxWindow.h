#pragma once

#include "BoxRules.h"
#include "Geometry.h"
#include "MessageIcon.h"

#include <string>
#include <vector>

// The toolkit's side of one box: a dialog-framed window holding an optional 32 x 32 icon, the
// text and one "OK" button, which Enter and Escape both press. The shared box recipe
// (TMessageForm::Execute) measures it through these members, arranges it by the box rules,
// places it in the middle of its screen and runs it; the backend makes one for each showing
// (TBackendParts::makeBox). Members with a body are optional: the body is the shared fallback.
class TBoxWindow {
public:
    TBoxWindow(std::string caption, TMessageIcon icon, std::string text)
        : m_caption(std::move(caption)), m_icon(icon), m_text(std::move(text))
    {}
    virtual ~TBoxWindow() = default;
    TBoxWindow(const TBoxWindow&) = delete;
    TBoxWindow& operator=(const TBoxWindow&) = delete;

    // Windows-1252, as the program gave them.
    const std::string& Caption() const { return m_caption; }
    TMessageIcon Icon() const { return m_icon; }
    const std::string& Text() const { return m_text; }

    // Measuring, in the box's font (the message font, Backend.h).

    // The line height, the unit of the box's spacing (BoxSpacingFor).
    virtual int LineHeight() const = 0;
    // The toolkit's own size for the OK button (BoxButtonSize makes it roomier).
    virtual TSize ButtonSizeHint() const = 0;
    // The least width of the button, where the system sizes its own dialogs' buttons so. The
    // fallback: none beyond BoxButtonSize's.
    virtual int ButtonMinimumWidth() const { return 0; }
    // The screen the box will stand on, which it is centred on.
    virtual TBounds ScreenArea() const = 0;
    // The part of it that windows may cover, which limits the text (BoxTextWidthLimit).
    virtual TBounds WorkArea() const { return ScreenArea(); }
    // Lays the text out as the box shows it, at most `widthLimit` pixels wide and, where the
    // toolkit can cut it, `heightLimit` high, and returns the size it takes. Its line breaks
    // are WithLineBreaks', a NUL shows as kShownNul, a text cut short ends in kBoxEllipsis.
    virtual TSize LayOutText(int widthLimit, int heightLimit) = 0;
    // The client width that lets the caption bar show the caption whole: for a bar that a
    // window manager draws, CaptionBarWidth's estimate from the bar's height and the caption's
    // width in its title font; a backend that draws the bar itself measures its own.
    virtual int CaptionClientWidth(int margin) const = 0;
    // The whole window's size around a client area of that size. The fallback: no frame, as
    // where the frame is a window manager's and not known before it is shown.
    virtual TSize FrameSize(TSize client) const { return client; }

    // Placing and running.

    // Puts the parts where the arrangement says, sizes the client area, and puts the window's
    // frame with its top-left corner at `frameCorner`.
    virtual void Arrange(const TBoxArrangement& arrangement, TPoint frameCorner) = 0;
    // Shows the box modal to the application and returns once it has closed and the window and
    // the control that had the focus before it have it back.
    virtual void RunModal() = 0;

    // The copy key. A backend hands the box's keys to TakeCopyKey, which beeps and copies
    // through these two; a toolkit that takes the copy key in a script of its own gives that
    // script CopyText() when it makes the box, and these two then do nothing.
    virtual void Beep() = 0;
    // Puts the Windows-1252 text on the clipboard, a NUL shown as in the box.
    virtual void PutOnClipboard(const std::string& text) = 0;

    // For the backend's key handling while the box is up: the copy key (IsBoxCopyKey, `letter`
    // the key's letter in upper case) beeps and puts CopyText() on the clipboard. Returns
    // whether the key was the copy key, which goes no further.
    bool TakeCopyKey(char letter, bool shift, bool ctrl, bool alt);
    // What the copy key puts on the clipboard (BoxCopyOf), Windows-1252.
    std::string CopyText() const;

private:
    friend void ArrangeBoxWindow(TBoxWindow& box);

    std::string m_caption;
    TMessageIcon m_icon;
    std::string m_text;
    bool m_arranged = false;
};

// The first part of the box recipe, once for each box: measures the box, arranges it
// (ArrangeBox with BoxSpacingFor, BoxButtonSize and the caption's width) and places it in the
// middle of its screen (CentredPosition). RunBox calls it; a box window that must stand arranged
// as soon as it is made calls it at the end of its own constructor.
void ArrangeBoxWindow(TBoxWindow& box);

// The box recipe, which TMessageForm::Execute and the standard box's fallback run: arranges the
// box (ArrangeBoxWindow) and runs it.
void RunBox(TBoxWindow& box);
