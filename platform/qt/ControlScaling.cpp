/*
 * Scales a widget tree in place by recursion. Child geometry is relative to the parent, so
 * applying the same ratio once at each level scales the whole picture evenly.
 */
#include "platform/ControlScaling.h"

#include "platform/MulDiv.h"

#include <QWidget>

namespace {

bool IsControl(const QWidget* widget)
{
    return !widget->isWindow() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

void ScaleControls(QWidget& parent, int multiplier, int divisor)
{
    // Parents before children: a control without a font of its own follows its parent's.
    for (QObject* child : parent.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || !IsControl(control))
            continue;
        const QRect bounds = control->geometry();
        control->setGeometry(MulDiv(bounds.left(), multiplier, divisor),
                             MulDiv(bounds.top(), multiplier, divisor),
                             MulDiv(bounds.width(), multiplier, divisor),
                             MulDiv(bounds.height(), multiplier, divisor));
        // An inherited font is left alone, since setting it here would detach the control from its
        // parent's font. A font sized in points reports a pixel size of -1 and is skipped too.
        if (control->testAttribute(Qt::WA_SetFont) && control->font().pixelSize() > 0) {
            QFont own = control->font();
            own.setPixelSize(MulDiv(own.pixelSize(), multiplier, divisor));
            control->setFont(own);
        }
        ScaleControls(*control, multiplier, divisor);
    }
}
