#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPushButton;
class QWidget;

// Spacing of the message boxes, in proportion to their font.
struct BoxSpacing {
    int margin;
    int gap;
};
BoxSpacing SpacingFor(const QFont& font);

// Room that a window manager's caption bar and frame take around a box, so that a box of the
// largest text still fits on the screen whole.
inline constexpr int kTitleAllowance = 48;

// A push button at least 75 pixels wide, wide enough for its caption.
QSize ButtonSize(const QPushButton& button, const BoxSpacing& spacing);

// The part of the screen a box over `parent` may fill (the primary screen without a parent).
QRect BoxScreenArea(const QWidget* parent);

// How many lines of text in this font fit into so many pixels (at least one).
int LinesThatFit(const QFont& font, int height);

// The top-left corner that centres a window of that size in the area, never left of or above it.
QPoint CentredOn(const QRect& area, QSize size);

// Centres the window with its frame on its screen. Before the window is first shown the frame
// comes from the window manager where it tells it (X11); without it the client area is centred.
void CentreOnItsScreen(QWidget& window);

// The client width that a window needs for the window manager to show its whole caption beside
// the caption bar's icon and buttons. Window managers do not tell their title font, so the caption
// is measured in the bold face of the window's font.
int CaptionBarWidth(const QString& caption, const QFont& font);
