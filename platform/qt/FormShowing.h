#pragma once

class QWidget;
class TForm;

// What happens when a form is first shown: scaled to its screen, centred on it if its layout
// says so, and the focus to the first tab stop unless a control holds it already.
void PrepareFirstShow(TForm& form);

// Centres the window with its frame on its screen, as far as the frame is known yet, never left
// of or above the screen's origin.
void CentreOnItsScreen(QWidget& window);
