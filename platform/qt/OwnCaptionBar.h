#pragma once

#include <QMargins>
#include <QString>

class QFont;
class QWidget;

// A classic frame with a caption bar, drawn by the program around a window's client area where
// the desktop draws none: on a Wayland compositor that offers no server-side decorations (weston,
// GNOME's). Elsewhere the window manager or the compositor frames the windows, and nothing here
// changes a window.

// What the caption bar of a window shows besides its caption.
struct TCaptionBarParts {
    bool icon = false; // the application's icon at the left
    bool minimise = false;
    bool maximise = false;
    bool close = false;
};

// Whether the program frames its windows itself (decided once, when first asked, after the
// application object is made).
bool DrawsOwnCaptionBar();

// The frame and caption bar around the client area where the program draws them; none elsewhere.
QMargins OwnFrameMargins();

// Where the program frames its windows: tells the compositor to draw nothing around the window,
// and draws the frame and the caption bar with the window's caption, active or inactive as the
// compositor says; a press on the bar moves the window through the compositor, the buttons
// minimise, maximise or restore and close it. The window keeps its client area inside
// OwnFrameMargins(), which the caller lays out. Called before the window is first shown.
void FrameWindowOurselves(QWidget& window, TCaptionBarParts parts);

// The client width that lets the program's own caption bar show the caption whole in the bold
// face of this font beside its icon and buttons; 0 where the program draws no caption bar.
int OwnCaptionBarWidth(const QString& caption, const QFont& font, TCaptionBarParts parts);
