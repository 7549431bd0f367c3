#pragma once

// The reference backend: the platform interface without a toolkit. A form is its controls and
// nothing else, an edit's text is what the program (or a test) puts there, the event loop ends at
// once and the boxes only note what they were asked to show and how the box recipe laid them
// out. It defines what every backend defines (Backend.h) in the fewest lines, so it is the
// template for a new backend, and the toolkit-free tests run the program's own code on it.
//
// Features:
//   [x] forms of the layout's controls, unscaled and never drawn
//   [x] every key through the form's key dispatch (DispatchKey, for the tests to call)
//   [x] the default frame's owner told of every focus move (FocusMoved, for the tests to call)
//   [x] the message form through the box recipe, measured in a font of fixed pitch
//   [x] the standard box of its own (it notes it apart from the message form)
//   [ ] no event loop: dispatchNextEvent answers that no event can come
//   [ ] no display, no screen readers, no clipboard but a note of the last copy

#include "BoxRules.h"
#include "Geometry.h"
#include "MessageIcon.h"

#include <string>
#include <vector>

class TEdit;

class TNativeApplication {
public:
    bool terminated = false; // Terminate was called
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
    // How the box recipe laid out the message form, on the reference screen.
    TBoxArrangement arrangement{};
    TPoint frameCorner{};
};

// The boxes shown since the last call, which forgets them.
std::vector<TShownBox> TakeShownBoxes();

// Puts a text into an edit as if the user had typed it.
void SetEditText(TEdit& edit, std::string text);

// The title of every application object of this backend.
inline constexpr const char* kNullApplicationTitle = "Knobelwix";

// The screen of the reference backend, its work area the same, and its measures: every character
// of the box's font kNullCharWidth wide and kNullLineHeight high, a caption bar
// kNullCaptionBarHeight high drawn by a window manager, a frame kNullFrame wide on every side.
inline constexpr TBounds kNullScreen{0, 0, 1024, 768};
inline constexpr int kNullCharWidth = 6;
inline constexpr int kNullLineHeight = 13;
inline constexpr int kNullCaptionBarHeight = 18;
inline constexpr int kNullFrame = 3;
inline constexpr TSize kNullButtonHint{40, 23};

// What the box's copy key did: how often it beeped, and the clipboard's text.
struct TNullClipboard {
    int beeps = 0;
    std::string text;
};
TNullClipboard& NullClipboard();
