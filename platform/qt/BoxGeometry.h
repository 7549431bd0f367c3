#pragma once

#include "BoxRules.h"

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

// What the box rules (BoxRules.h) need measured in Qt.

// The box rules' spacing (BoxSpacingFor) for a box in this font.
TBoxSpacing SpacingFor(const QFont& font);

// Room that a window manager's caption bar and frame take around a box, so that a box of the
// largest text still fits on the screen whole.
inline constexpr int kTitleAllowance = 48;

// The part of the screen a box over `parent` may fill (the primary screen without a parent).
QRect BoxScreenArea(const QWidget* parent);

// How many lines of text in this font fit into so many pixels (at least one).
int LinesThatFit(const QFont& font, int height);

// The client width that a box needs for its caption bar to show its whole caption beside the
// bar's icon and buttons: measured where the program draws the bar itself (OwnCaptionBar.h),
// else estimated (CaptionBarWidth), as window managers do not tell their title font; the
// caption is measured in the bold face of the box's font.
int CaptionBarWidthFor(const QString& caption, const QFont& font);
