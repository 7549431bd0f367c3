#pragma once

#include "MulDiv.h"
#include "TFormDescription.h"

// How a stored layout is scaled to the screen before its form is first shown. Two steps: on a
// screen whose density is not the stored one, the window font's height grows by density / stored
// density; then, if the height of "0" in that font is not the stored text height, every position,
// size and font of the controls and the client area grow by that height / stored text height.

// A factor multiplier / divisor, applied with MulDiv's rounding.
struct TScale {
    int multiplier = 1;
    int divisor = 1;

    constexpr bool IsIdentity() const { return multiplier == divisor; }
    constexpr int operator()(int value) const { return MulDiv(value, multiplier, divisor); }
};

// The window font's height, in pixels, on a screen of `pixelsPerInch`.
constexpr int ScreenFontHeight(const TFormDescription& layout, int pixelsPerInch)
{
    if (pixelsPerInch == layout.pixelsPerInch)
        return layout.font.height;
    return MulDiv(layout.font.height, pixelsPerInch, layout.pixelsPerInch);
}

// The factor of the second step, for the measured height of "0" in the screen's window font.
constexpr TScale LayoutScale(const TFormDescription& layout, int measuredTextHeight)
{
    return {measuredTextHeight, layout.textHeight};
}

constexpr TBounds Scaled(const TBounds& bounds, TScale scale)
{
    return {scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height)};
}
