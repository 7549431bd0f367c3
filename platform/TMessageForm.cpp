// The boxes on every backend: the message form and the standard box measured, arranged, centred
// and run by the box rules over the backend's box window (BoxWindow.h).

#include "TMessageForm.h"

#include "BackendParts.h"
#include "BoxWindow.h"
#include "TApplication.h"

#include <algorithm>

// Measures before it places: the text limits need the button's height and the frame's own height,
// and the frame can be centred only once ArrangeBox has given the client size. A second call on
// the same box does nothing, because m_arranged is set before the measuring begins.
void ArrangeBoxWindow(TBoxWindow& box)
{
    if (box.m_arranged)
        return;
    box.m_arranged = true;
    const TBounds work = box.WorkArea();
    const int lineHeight = box.LineHeight();
    const TBoxSpacing spacing = BoxSpacingFor(lineHeight);
    TSize button = BoxButtonSize(box.ButtonSizeHint(), spacing);
    button.width = std::max(button.width, box.ButtonMinimumWidth());
    // The frame around an empty client area, so its height is just what the caption bar and
    // borders take; on the null backend 18 + 2 * 3 = 24 pixels.
    const TSize frame = box.FrameSize({0, 0});
    const TSize text = box.LayOutText(BoxTextWidthLimit(work.width),
                                      BoxTextHeightLimit(work.height, frame.height, spacing.margin,
                                                         spacing.gap, button.height, lineHeight));
    const TBoxArrangement arrangement =
        ArrangeBox({.text = text,
                    .hasIcon = box.Icon() != TMessageIcon::None,
                    .button = button,
                    .spacing = spacing,
                    .captionWidth = box.CaptionClientWidth(spacing.margin)});
    // The text was limited by the work area, but the finished frame is centred on the whole screen
    // area.
    box.Arrange(arrangement, CentredPosition(box.ScreenArea(), box.FrameSize(arrangement.client)));
}

void RunBox(TBoxWindow& box)
{
    ArrangeBoxWindow(box);
    box.RunModal();
}

bool TBoxWindow::TakeCopyKey(char letter, bool shift, bool ctrl, bool alt)
{
    // Any other key returns false with no beep and the clipboard untouched.
    if (!IsBoxCopyKey(letter, shift, ctrl, alt))
        return false;
    Beep();
    PutOnClipboard(CopyText());
    return true;
}

std::string TBoxWindow::CopyText() const
{
    return BoxCopyOf(m_caption, m_text);
}

void TMessageForm::Execute(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    const std::unique_ptr<TBoxWindow> box = BackendParts().makeBox(caption, icon, text);
    RunBox(*box);
}

void TApplication::MessageBox(const std::string& caption, TMessageIcon icon,
                              const std::string& text)
{
    // A backend may leave standardBox unset; the message form then takes its place, with the same
    // caption, icon and text.
    if (const auto standard = BackendParts().standardBox)
        standard(caption, icon, text);
    else
        TMessageForm::Execute(caption, icon, text);
}
