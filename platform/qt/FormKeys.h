#pragma once

class QKeyEvent;
class TForm;

// Presses the button that a key in the form's window presses by the form's key rules
// (TForm::ButtonForKey): Enter the focused or default button, a letter its button while a button
// has the focus. Returns whether the key was the form's: an Enter without modifiers always is,
// also when no button is there to press. Alt and a letter reach the buttons as Qt's shortcuts.
bool PressButtonForKey(const TForm& form, const QKeyEvent& event);
