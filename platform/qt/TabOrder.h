#pragma once

class TForm;

// The layout's tab order on the form's window: Tab and Shift+Tab go through the tab stops in
// that order and round again. Window flags rebuild Qt's focus chain, so this comes after them.
void ApplyTabOrder(const TForm& form);

// Gives the focus to the first tab stop that can take it (the window's first control in tab
// order, not the first created).
void FocusFirstTabStop(const TForm& form);
