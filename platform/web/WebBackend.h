#pragma once

// The browser backend of the platform interface: the program on a page's DOM, compiled to
// WebAssembly with Emscripten. It defines what the contract (Backend.h) lists and takes every rule
// from there; what it holds is the page's side of them. The page (page/Knobelwix.html) starts
// the program; page/Page.js and the files after it (windows, forms, boxes) are the page's side,
// which shows what this side decides and asks this side (PageExports.cpp) whenever a rule
// decides.
//
// What it does:
//  - The application: its title from the last segment of the page's address, percent-decoded
//    ("/spiele/DEMO.HTML" gives "Demo", an address ending in "/" the module's file name,
//    Knobelwix.wasm); the browser's tab is the taskbar entry, titled with it, its icon MAINICON.
//    The event loop waits for the page's events without a thread of its own (Asyncify) and ends
//    when the main form closes; the page then shows that the program has ended and sets
//    data-exit-code on the document's root element.
//  - Forms as classic windows: frame, caption bar with MAINICON (which opens the system menu,
//    as Alt+Space does), the caption and minimise, maximise and close boxes; moved by the caption
//    bar; centred in the viewport; scaled by the density rule, with the
//    browser's device pixel ratio giving the density (96 dpi times the ratio), so the layout is
//    worked out in device pixels and placed in CSS pixels.
//  - Controls as native elements: <input> for the edit, <button> for the bitmap buttons (glyph,
//    access letter underlined, aria-keyshortcuts), <label> tied to its buddy, the panel as the
//    window's heading, the group box as a named group.
//  - Keys as on the desktop through the shared key rules: Enter, Alt+letter, a letter on a focused
//    button (taken from the browser, so its own shortcuts do not fire), Tab and Shift+Tab inside
//    the form, Escape doing nothing; the default frame follows the focus.
//  - Boxes: the message form and the standard box as modal dialogs (role dialog and alertdialog,
//    named by the caption, described by the text), arranged and centred by the shared box rules;
//    Enter and Escape press OK, Ctrl+C beeps and copies the box, the focus goes back where it was.
//    A box's modal run returns only when the box is closed.
//  - Exceptions as on the desktop: built with -fexceptions, one that escapes a handler reaches
//    the report and the event loop goes on.
// What it leaves out: the page cannot minimise or maximise the browser's window; minimising
// shrinks the window to its caption bar at the bottom left of the viewport, maximising makes it
// fill the viewport. Nothing is stored in the browser and nothing is fetched but the site's files.
//
// Features, as the contract lists them:
//   [x] event loop: dispatchNextEvent waits for the page's next event
//   [x] boxes: page dialogs (NewPageBox) that the page measures, draws with its caption bar and
//       centres; the standard box the same with the role of an alert
//   [ ] text cut with "…": a long text is cut at two thirds of the viewport, without the mark
//   [ ] beep and clipboard through the box window: the page's own script copies (CopyText)
//   [x] keys: the page's script asks the form's key dispatch for every key, Tab included; a Tab
//       past the ends of a window embedded in another page leaves it
//   [x] default frame: the form's owner of it names the framed button on every focus move
//   [x] taskbar and icon: the browser's tab, titled with the title, MAINICON
//   [ ] start-up show state: always normal, as a page cannot minimise its browser
//   [ ] no display: a page always has one
//
// The hooks that tests and embedding pages find in the DOM are listed at the top of
// page/Page.js.

#include <string>

// The toolkit's side of the application: its title, worked out once from the page's address,
// and whether the event loop has been told to end.
class TNativeApplication {
public:
    std::string title;
};

#include <memory>
#include <vector>

// The toolkit's side of a control: its element in its form's window, known there by its index.
class TNativeControl {
public:
    int formId = 0;
    int index = 0;
};

// The toolkit's side of a form: its window in the page, known there by its id, and its controls'
// natives.
class TNativeForm {
public:
    int id = 0;
    bool shown = false;
    std::vector<std::unique_ptr<TNativeControl>> controls;
};
