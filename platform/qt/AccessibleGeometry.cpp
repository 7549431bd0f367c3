#include "AccessibleGeometry.h"

#include "X11Window.h"

#include <QScreen>
#include <QWidget>

namespace {

// The toolkit's device-independent pixels per pixel of the screen, and the screen's top left
// corner, which both count alike; on Wayland the compositor counts in the toolkit's units.
struct TScreenScale {
    qreal ratio = 1.0;
    QPoint origin;
};

TScreenScale ScaleOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen || !OnX11())
        return {};
    return {screen->devicePixelRatio(), screen->geometry().topLeft()};
}

} // namespace

QRect ScreenPixels(const QWidget& widget, const QRect& rectangle)
{
    const TScreenScale scale = ScaleOf(widget);
    if (rectangle.isEmpty() || scale.ratio == 1.0)
        return rectangle;
    // The corner and the size rounded each, as Qt places the window itself.
    return QRect(scale.origin + (rectangle.topLeft() - scale.origin) * scale.ratio,
                 rectangle.size() * scale.ratio);
}

QPoint IndependentPixels(const QWidget& widget, const QPoint& point)
{
    const TScreenScale scale = ScaleOf(widget);
    if (scale.ratio == 1.0)
        return point;
    return scale.origin + (point - scale.origin) / scale.ratio;
}
