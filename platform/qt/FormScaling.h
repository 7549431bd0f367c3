#pragma once

class TForm;

// Scales a form's layout for a screen of this many pixels per inch by the density rule
// (LayoutScaling.h): the window font first, then, if the height of "0" in it is not the stored
// text height, every control's position, size and own font and the client area. Done once,
// before the first showing (which passes the screen's own density); later calls do nothing.
void ScaleToScreen(TForm& form, int pixelsPerInch);
