#pragma once

#include "MessageIcon.h"

#include <string>

// The modal message box: a dialog-framed window with its caption, an optional 32 x 32 icon at the
// top left, the text beside it (plain text, wrapped at most half the screen wide) and one
// centred "OK" below, which Enter and Escape both press; centred on the screen, the active window
// and its focused control get the focus back when it closes. Ctrl+C beeps and copies the box.
class TMessageForm {
public:
    // Shows a new box and returns when it is closed; caption and text are Windows-1252.
    static void Execute(const std::string& caption, TMessageIcon icon, const std::string& text);
};
