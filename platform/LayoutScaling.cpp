#include "LayoutScaling.h"

TScaledLayout ScaleLayout(const TFormDescription& layout, int pixelsPerInch,
                          const std::function<int(int windowFontHeight)>& zeroHeight)
{
    // The scale starts as TScale's 1 / 1, which leaves sizes unchanged.
    TScaledLayout scaled{};
    scaled.windowFontHeight = ScreenFontHeight(layout, pixelsPerInch);
    if (const int measured = zeroHeight(scaled.windowFontHeight);
        measured > 0 && measured != layout.textHeight)
        scaled.scale = LayoutScale(layout, measured);
    const TScale& scale = scaled.scale;
    // Measured 16 against a stored 13 turns a width of 300 into 369.
    scaled.client = {scale(layout.bounds.width), scale(layout.bounds.height)};
    scaled.controls.reserve(layout.controls.size());
    for (const TControlDescription& control : layout.controls)
        scaled.controls.push_back(
            {Scaled(control.bounds, scale), control.hasFont ? scale(control.font.height) : 0});
    return scaled;
}

int ShownFontHeight(const TFormDescription& layout, const TScaledLayout& scaled, std::size_t index)
{
    for (int at = static_cast<int>(index); at >= 0; at = layout.controls[at].parent)
        if (layout.controls[at].hasFont)
            return scaled.controls[at].fontHeight;
    return scaled.windowFontHeight;
}

TBounds WindowBounds(const TFormDescription& layout, const TScaledLayout& scaled, std::size_t index)
{
    TBounds bounds = scaled.controls[index].bounds;
    for (int at = layout.controls[index].parent; at >= 0; at = layout.controls[at].parent) {
        bounds.left += scaled.controls[at].bounds.left;
        bounds.top += scaled.controls[at].bounds.top;
    }
    return bounds;
}
