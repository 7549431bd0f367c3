#pragma once

#include "TFormDescription.h"
#include "TNativeForm.h"
#include "Win32.h"

// The native windows of the layout's controls: the panel (a window class of our own with its
// bevel and centred caption), the group box, the label sized to its text, the edit and the
// owner-drawn bitmap buttons.

// A font of the layout at `height` pixels of character height (without internal leading).
HFONT CreateLayoutFont(const TFontDescription& font, int height);

// The colour of a font of the layout: its own, or the window-text colour.
COLORREF TextColorOf(const TFontDescription& font);

// The height of "0" in that font, the text height that the layout's scaling measures.
int TextHeightOf(HFONT font);

// Creates the window of one control at its scaled bounds inside `parent`, hidden from no one,
// and makes `native` the control's side. Captions of buttons come later, from the control.
void CreateControlWindow(TNativeForm& form, const TControlDescription& description, HWND parent,
                         TNativeControl& native);

// Gives a label the size of its text in its font, keeping its top-left corner.
void SizeLabelToText(TNativeControl& label);

// Draws a bitmap button: the glyph left of the caption, both centred, the default frame when
// it is the button that Enter would press, the focus rectangle when it has the focus.
void DrawBitBtn(const TNativeControl& button, const DRAWITEMSTRUCT& item, bool isDefault);
