#pragma once

class QWidget;
class TForm;

// Scales a form's layout for a screen of this many pixels per inch (ScaleLayout) and applies the
// rectangles and fonts. Done once, before the first showing (which passes the screen's own
// density); later calls do nothing.
void ScaleToScreen(TForm& form, int pixelsPerInch);

// What happens when a form is first shown: put on the primary screen and scaled to it, offered
// to be maximised where its settings allow it, named after the application in window lists if
// it is the main form, centred on its screen if its layout says so, and the focus to the first
// tab stop unless a control holds it already.
void PrepareFirstShow(TForm& form);

// Centres the window with its frame on its screen (a box on the screen of the window it belongs
// to), never left of or above the screen's origin. Before the window is first shown the frame
// comes from the window manager where it tells it (X11), or is taken to be that of the window it
// framed last; without either the client area is centred. Where the window manager tells the
// frame only as it frames the window, the window is centred again then, unless it was moved.
void CentreOnItsScreen(QWidget& window);
