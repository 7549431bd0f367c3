#pragma once

class TControl;
class TForm;

// The forms that exist, by the id their windows carry in the page, for the page's calls.

// The form whose window has that id, or nullptr once it is gone.
TForm* FormOfId(int formId);

// The index of a control in its form's controls (its element's index in the page), or -1 for
// nullptr.
int IndexOfControl(const TControl* control);

// The control of that index in the form, or nullptr.
TControl* ControlAt(const TForm& form, int index);
