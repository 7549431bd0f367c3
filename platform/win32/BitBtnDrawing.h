#pragma once

#include "TNativeForm.h"
#include "Win32.h"

// A bitmap button's glyph resource ("BBOK", or "BBOKDISABLED" for its greyed twin), or nullptr
// when the program has none of that name.
HBITMAP LoadGlyph(const char* name);

// Draws a bitmap button: the glyph left of the caption, both centred, the default frame when
// it is the button that Enter would press, the focus rectangle when it has the focus.
void DrawBitBtn(const TNativeControl& button, const DRAWITEMSTRUCT& item, bool isDefault);
