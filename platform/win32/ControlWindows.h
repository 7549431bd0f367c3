#pragma once

#include "TFormDescription.h"
#include "TNativeForm.h"
#include "Win32.h"

// The native windows of the layout's controls: the panel (a window class of our own), the group
// box, the label sized to its text, the edit and the owner-drawn bitmap buttons, with the fonts
// of the layout.

// A font of the layout at `height` pixels of character height (without internal leading).
HFONT CreateLayoutFont(const TFontDescription& font, int height);

// The colour of a font of the layout: its own, or the window-text colour.
COLORREF TextColorOf(const TFontDescription& font);

// The height of "0" in that font, the text height that the layout's scaling measures.
int TextHeightOf(HFONT font);

// Creates the window of one control at its scaled bounds inside `parent`, visible,
// and makes `native` the control's side. Captions of buttons come later, from the control.
void CreateControlWindow(const TControlDescription& description, const TBounds& bounds, HWND parent,
                         TNativeControl& native);

// Gives a label the size of its text in its font, keeping its top-left corner.
void SizeLabelToText(TNativeControl& label);
