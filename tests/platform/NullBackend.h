#pragma once

// A backend without a toolkit for the tests of the shared rules: forms are their controls and
// nothing else, an edit's text is what the test puts there, and the boxes only note what they
// were asked to show.

#include "TApplication.h"
#include "TMessageForm.h"

#include <string>
#include <vector>

class TEdit;

class TNativeApplication {};
class TNativeForm {};
class TNativeControl {
public:
    std::string text; // an edit's
};

// What a test saw of one box.
struct TShownBox {
    std::string caption;
    std::string text;
    bool standard = false; // the standard message box, not the message form
};

// The boxes shown since the last call, which forgets them.
std::vector<TShownBox> TakeShownBoxes();

void SetEditText(TEdit& edit, std::string text);
