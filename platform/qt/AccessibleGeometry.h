#pragma once

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a screen reader, a magnifier or mouse review is told things are: in the screen's own
// pixels, as the window system places the window. Qt's accessibility reports its device-
// independent pixels, which on an X11 screen of more than 96 dpi are fewer, and everything
// would seem to stand too far up and left, and too small.

// A rectangle on the screen in Qt's device-independent pixels, in the screen's pixels.
QRect ScreenPixels(const QWidget& widget, const QRect& rectangle);
// A point in the screen's pixels, in Qt's device-independent pixels.
QPoint IndependentPixels(const QWidget& widget, const QPoint& point);

// A widget's interface whose rectangle is in the screen's pixels. Qt finds the child at a point
// by the children's rectangles, which are all in the screen's pixels too.
template <class Base> class TOnScreenAccessible : public Base {
public:
    using Base::Base;

    QRect rect() const override { return ScreenPixels(*this->widget(), Base::rect()); }
};
