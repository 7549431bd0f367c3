#pragma once

#include "TControl.h"

#include <memory>
#include <vector>

class TForm;

// Builds the controls of a form from its layout, each a widget in the form's window (or in its
// parent control) with the layout's bounds, caption, font, colour, kind and buddy, and returns
// them in the layout's order. The window itself is left to the other jobs.
std::vector<std::unique_ptr<TControl>> BuildControls(TForm& form);
