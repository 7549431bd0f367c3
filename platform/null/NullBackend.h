#pragma once

// The reference backend: the platform interface without a toolkit. A form is its controls and
// nothing else, an edit's text is what the program (or a test) puts there, the event loop ends at
// once and the boxes only note what they were asked to show. It defines what every backend
// defines (Backend.h) in the fewest lines, so it is the template for a new backend, and the
// toolkit-free tests run the program's own code on it.

#include "MessageIcon.h"

#include <string>
#include <vector>

class TEdit;

class TNativeApplication {
public:
    bool terminated = false;
};

class TNativeForm {
public:
    bool visible = false;
};

class TNativeControl {
public:
    std::string text; // an edit's
    bool enabled = true;
};

// What was seen of one box.
struct TShownBox {
    std::string caption;
    TMessageIcon icon = TMessageIcon::None;
    std::string text;
    bool standard = false; // the standard message box, not the message form
};

// The boxes shown since the last call, which forgets them.
std::vector<TShownBox> TakeShownBoxes();

// Puts a text into an edit as if the user had typed it.
void SetEditText(TEdit& edit, std::string text);

// The title of every application object of this backend.
inline constexpr const char* kNullApplicationTitle = "Knobelwix";
