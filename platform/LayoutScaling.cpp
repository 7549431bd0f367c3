#include "LayoutScaling.h"

TScaledLayout ScaleLayout(const TFormDescription& layout, int pixelsPerInch,
                          const std::function<int(int windowFontHeight)>& zeroHeight)
{
    TScaledLayout scaled{};
    scaled.windowFontHeight = ScreenFontHeight(layout, pixelsPerInch);
    if (const int measured = zeroHeight(scaled.windowFontHeight);
        measured > 0 && measured != layout.textHeight)
        scaled.scale = LayoutScale(layout, measured);
    const TScale& scale = scaled.scale;
    scaled.client = {scale(layout.bounds.width), scale(layout.bounds.height)};
    scaled.controls.reserve(layout.controls.size());
    // Parents come before their children, so a parent's shown font and window bounds are known
    // when its children are scaled.
    for (const TControlDescription& control : layout.controls) {
        TScaledControl scaledControl{Scaled(control.bounds, scale),
                                     control.hasFont ? scale(control.font.height) : 0,
                                     scaled.windowFontHeight,
                                     {}};
        scaledControl.windowBounds = scaledControl.bounds;
        if (control.parent >= 0) {
            const TScaledControl& parent =
                scaled.controls.at(static_cast<std::size_t>(control.parent));
            scaledControl.shownFontHeight = parent.shownFontHeight;
            scaledControl.windowBounds.left += parent.windowBounds.left;
            scaledControl.windowBounds.top += parent.windowBounds.top;
        }
        if (control.hasFont)
            scaledControl.shownFontHeight = scaledControl.fontHeight;
        scaled.controls.push_back(scaledControl);
    }
    return scaled;
}
