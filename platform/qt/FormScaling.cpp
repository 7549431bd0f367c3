/*
 * Rescales a form once: the window font is set first, the scale is measured from it, and that one
 * scale then drives the controls' rectangles, their own fonts and the client area.
 */
#include "FormScaling.h"

#include "Fonts.h"
#include "LayoutScaling.h"
#include "Natives.h"
#include "TForm.h"
#include "WindowSettings.h"

#include <QFontMetrics>

void ScaleToScreen(TForm& form, int pixelsPerInch)
{
    TFormWidget& window = QtWidget(form);
    if (window.scaled)
        return;
    // Set before the early return below, so a layout that needs no scaling is not measured again.
    window.scaled = true;

    const TFormDescription& layout = form.Layout();
    if (const int height = ScreenFontHeight(layout, pixelsPerInch); height != layout.font.height)
        SetFontHeight(window, height);
    const TScale scale = LayoutScale(layout, QFontMetrics(window.font()).height());
    if (scale.IsIdentity())
        return;
    // Parents before children: a control without a font of its own follows its parent's.
    for (const auto& control : form.Controls()) {
        QWidget& widget = QtWidget(*control);
        const QRect now = widget.geometry();
        const TBounds grown = Scaled({now.left(), now.top(), now.width(), now.height()}, scale);
        widget.setGeometry(grown.left, grown.top, grown.width, grown.height);
        if (control->Description().hasFont)
            SetFontHeight(widget, scale(widget.font().pixelSize()));
    }
    // Scales the window's current size, so nothing may resize it earlier in this function.
    SetClientSize(window, layout, QSize(scale(window.width()), scale(window.height())));
}
