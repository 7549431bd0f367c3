#pragma once

#include "BitBtnKinds.h"

#include <QIcon>
#include <QSize>

// The program's images, compiled in as Qt resources: the application icon and the button glyphs,
// each with a double-sized twin. A twin is decoded only when a screen has a device pixel ratio
// above 1, where it is drawn instead of the scaled-up image; elsewhere it would cost start-up
// time and memory for nothing.

inline constexpr QSize kGlyphSize(18, 18);
inline constexpr QSize kIconSize(32, 32);

// The glyph of a button kind with its greyed twin for the disabled state; a null icon for a kind
// without a glyph.
QIcon GlyphIcon(const TBitBtnKindDescription& kind);

// The application icon MAINICON, or a null icon when the resources are not linked in.
QIcon ApplicationIcon();

// Whether some screen draws at more than one device pixel per pixel.
bool HighDensityScreen();
