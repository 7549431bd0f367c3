#pragma once

#include "MulDiv.h"
#include "TFormDescription.h"

#include <functional>
#include <vector>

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

// The whole layout on one screen, as the backend applies it: the window font's height, and, in
// the layout's order, every control's bounds and the height of its own font.
struct TScaledControl {
    TBounds bounds; // in its parent's client area, as the layout gives it
    int fontHeight; // 0 for a control without a font of its own, which takes its parent's
};
struct TScaledLayout {
    int windowFontHeight;
    TScale scale; // of the second step; the identity when "0" has the stored height
    TSize client;
    std::vector<TScaledControl> controls;
};

// Scales a layout for a screen of `pixelsPerInch` by the two steps above. `zeroHeight` measures
// the height of "0" in the window font at the pixel height it is given; a measurement that fails
// (0 or less) leaves the layout at its stored size.
TScaledLayout ScaleLayout(const TFormDescription& layout, int pixelsPerInch,
                          const std::function<int(int windowFontHeight)>& zeroHeight);

// For a toolkit whose controls do not take their parent's font: the height of the font that the
// control at that index shows, its own, or else its nearest ancestor's, or else the window font's.
int ShownFontHeight(const TFormDescription& layout, const TScaledLayout& scaled, std::size_t index);
// For a toolkit that places every control in the window's client area: the control's bounds
// there, its parents' corners added.
TBounds WindowBounds(const TFormDescription& layout, const TScaledLayout& scaled,
                     std::size_t index);
