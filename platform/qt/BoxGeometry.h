#pragma once

#include "BoxRules.h"

#include <QFont>
#include <QRect>
#include <QString>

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
// Its parts: the caption bar's height, a third more than the bold face's line, and the width of
// the caption in that face.
int CaptionBarHeightFor(const QFont& font);
int CaptionTextWidthFor(const QString& caption, const QFont& font);
