#pragma once

// The contract between the platform interface and a backend: everything a backend defines, every
// recipe it runs instead of writing it again, and every behaviour it owes the program. A backend
// is a folder beside this one (platform/qt, platform/win32, platform/web, the reference backend
// platform/null) with one static library that links knobelwix_platform; the program links
// exactly one. The reference backend defines all of it in the fewest lines and is the template
// for a new one: a new backend's code is its toolkit's calls, everything else is here. Nothing
// here is declared twice: the declarations stay in the headers named, and this header gathers
// them. Each backend's main file opens with its list of features, marked [x] where it has the
// part and [ ] where it leaves an optional part to the shared fallback or lacks a feature that
// its platform has not.
//
// THE BUILD
//   The folder's Backend.cmake, included at the top when KNOBELWIX_PLATFORM names the backend
//   (KNOBELWIX_PLATFORMS in the top CMakeLists.txt lists them), makes its library the target
//   knobelwix_backend, which the program links, and defines knobelwix_backend_program(<target>),
//   which makes the program of its toolkit. The library links knobelwix_platform PUBLIC and
//   knobelwix_recipes PRIVATE: the recipes (RunLoop.cpp, TMessageForm.cpp) compile into it,
//   beside the parts they call, so that the linker finds both in one archive. Backend.cmake may
//   set KNOBELWIX_BACKEND_PACKAGING to a folder of the source tree that lays out what users get
//   (packages, a ZIP, the site); the top CMakeLists.txt adds it in a build with the program.
//   tests/CMakeLists.txt names the test folders of the backend's program. ui/ and the program entry
//   (Knobelwix.cpp) compile with no toolkit on their include path, and cmake/ToolkitFree.cmake
//   checks it for every backend: whatever the compiler reads for them must be the platform
//   interface or the standard library.
//
// THE IMAGES
//   resources/images.cmake draws every image from the art once per build folder that asks for
//   them (knobelwix_draw_images); nothing drawn is committed. A backend takes what it needs:
//     - the PNG set (form "png"): icons/MAINICON.png, the window icon, 32 x 32, and the
//       button glyphs glyphs/BBOK.png, BBHELP.png, BBCLOSE.png, 18 x 18, each with its @2x twin
//       for a screen of twice the density and each glyph with its greyed twin
//       (BBOKDISABLED.png, ...) for a disabled button; icons/MAINICON-16.png, -48 and -64, the
//       window icon in the sizes taskbars draw. The glyphs' names are the button kinds' table's
//       (BitBtnKinds.def).
//     - the launcher icons (form "launcher"): hicolor/<size>/apps/Knobelwix.png, 16 to 256.
//     - the Windows set (form "windows"): windows/MAINICON.ico and the glyphs as 16-colour BMP.
//   A backend that embeds the PNG set (Qt's resources, the page's files) gives its files the
//   names above, relative to the folder that knobelwix_draw_images writes, never a build path.
//
// THE FONTS
//   The layouts name classic Windows families. FontStandIns.h is the table of their stand-ins
//   where the system lacks them ("MS Sans Serif" -> DejaVu Sans Condensed, narrowed from 15
//   pixels up; "Arial" -> Liberation Sans): Linux and the page read it; Windows takes its own.
//   A layout font's height is in pixels, the character's height without internal leading.
//   "The height of 0": the height of the line of the window font, as the toolkit lays a line of
//   "0" out (ascent plus descent, no leading: Qt's QFontMetrics::height, Windows' tmHeight), not
//   the ink of the glyph. ScaleLayout compares it with the layout's textHeight.
//   The message font: the font the system gives its own message boxes (Windows' lfMessageFont,
//   Qt's font for QMessageBox, the page's box font), noted before a layout font becomes the
//   application's; every box's text and button are in it (BoxWindow.h).
//
// REQUIRED: THE TOOLKIT'S SIDES (each backend defines these three classes, with any members)
//   TNativeApplication  what the application object holds of the toolkit (TApplication::Native)
//   TNativeForm         a form's window (TForm::Native)
//   TNativeControl      a control's window; TControl's constructor takes it (TControl::Native)
//   The way back from a toolkit's window to its control is the backend's: it stores the
//   TControl* with the window when it makes it (AddControl returns it), as the classic
//   BaseWindow pattern keeps `this` with an HWND (GWLP_USERDATA), a QWidget a property or a
//   member of its own class, the page an index into the form's controls; a window's message
//   then reaches TForm's rules through it and never through a lookup by name.
//
// REQUIRED: THE APPLICATION (TApplication.h)
//   StartToolkit()                      starts the toolkit, returns its side; called once, by the
//                                       application object's constructor, after the check that
//                                       no other application object exists. Without a display
//                                       it says so in one German line on standard error and
//                                       ends the process with exit code 1, no toolkit message
//                                       or abort before it
//   BackendParts()                      the table of the parts the shared code calls
//                                       (BackendParts.h): the title and the freeing of the
//                                       toolkit's side, the event loop, the box window, the
//                                       standard box; the table marks which are optional
//   TApplication::Run, Terminate and MessageBox are shared (RunLoop.cpp, TMessageForm.cpp).
//
// REQUIRED: A FORM (TForm.h); the backend's constructor is a member, so it reaches TForm's
// private side:
//   TForm::TForm(layout)   makes the window hidden, and for each control of the layout, parents
//                          first, its toolkit's side, then AddControl(description, native); shows
//                          the layout's captions, fonts (FontStandIns.h), colours, kinds
//                          (BitBtnKinds.h: glyph, greyed twin, default) and labels sized to
//                          their text, and scales the layout by ScaleLayout (LayoutScaling.h)
//                          before the first showing: each control's bounds (in its parent, or
//                          in the window by WindowBounds), its own font's height (fontHeight, 0
//                          where it takes its parent's) or the height it shows (ShownFontHeight)
//   TForm::~TForm()        frees the window and the controls' sides
//   TForm::Show()          shows the window; the first showing centres it (CentredPosition,
//                          BoxRules.h) when the layout says so and gives the focus to
//                          FirstTabStop() unless a control holds it
//   TForm::Close()         closes the window; once it has closed the backend calls Closed(),
//                          which terminates the application for the main form
//   TakesInput(control)    whether the control is enabled and shown (or shown once its form is)
//   TEdit::Text()          the edit's whole text as Windows-1252 (Cp1252.h), NUL bytes included
//
// THE RECIPES the backend runs rather than writes:
//   The keys: the backend turns every key event of a form (Tab and Shift+Tab included) into a
//     TKeyPress and asks TForm::DispatchKey(key, focused) before the focused control sees it,
//     then does what the answer says: Click the button (TBitBtn::Click), Focus the control,
//     Close the form (Alt+F4, IsCloseKey, also where no window manager binds it), open the
//     focused control's ContextMenu (the Menu key, Shift+F10: IsContextMenuKey), Nothing, or
//     Pass the key on. A box closes on IsCloseKey too. Activation with no control focused goes
//     to FirstTabStop(). A button's click by mouse or Space calls TBitBtn::Click too.
//   The default frame: the backend calls TForm::FocusMoved(control) whenever a control of the
//     form gets the focus, redraws the buttons the answer names, and draws the frame on
//     TForm::FramedButton() alone.
//   The event loop: TApplication::Run shows the main form and runs the table's event loop until
//     Terminate.
//   The boxes: TMessageForm::Execute and, where the backend has no standard box of its own,
//     TApplication::MessageBox, run the box recipe (RunBox, BoxWindow.h) over the backend's box
//     window: measured in the message font, arranged by ArrangeBox with BoxSpacingFor and
//     BoxButtonSize, at most BoxTextWidthLimit wide and BoxTextHeightLimit high, wide enough for
//     the caption bar to show the caption whole (CaptionBarWidth where a window manager draws
//     the bar; a backend that draws the bar itself measures it), centred by CentredPosition,
//     run modal until it has closed and the focus is back where it was. A box window that must
//     stand arranged as soon as it is made calls ArrangeBoxWindow at the end of its constructor;
//     RunBox then leaves it. While a box is up the backend hands its keys to
//     TBoxWindow::TakeCopyKey, which beeps and copies BoxCopyText on Ctrl+C; a system box that is
//     no box window of the backend's takes its copy from BoxCopyOf. Enter and Escape press its OK.
//   The scaling: ScaleLayout (LayoutScaling.h) gives every bound and font height.
//
// OPTIONAL, WITH THE SHARED FALLBACK (TBackendParts, TBoxWindow's members with a body):
//   runEventLoop / endEventLoop    the toolkit's own loop   -> dispatchNextEvent until Terminate
//   standardBox                    the system's own box     -> the message form
//   TBoxWindow::WorkArea           the screen's work area   -> the whole screen
//   TBoxWindow::ButtonMinimumWidth the system's least width -> BoxButtonSize's alone
//   TBoxWindow::FrameSize          the frame around a box   -> none (a window manager's frame)
//
// THE BEHAVIOURS every backend owes, and the shared rule or text each uses:
//   start-up show state   the main form shows as the system asks a program to start (Windows'
//                         start-up info: normal, maximised or minimised without activation;
//                         elsewhere normal); never hidden
//   taskbar name          the taskbar, window list or browser tab names the program by
//                         TApplication::Title (TitleFromExecutablePath); on Linux the desktop
//                         entry "Knobelwix" is the window's class and application id
//   window icon           every form and box shows MAINICON (the PNG set or MAINICON.ico)
//   the toolkit's texts   whatever the toolkit itself shows (a field's context menu, the system
//                         menu) is in German; Qt loads its German translations, Windows'
//                         resources are German (Germany), the page writes its own
//   no display            StartToolkit ends with one German line and exit code 1 (see above);
//                         so does a display lost while the program runs (the X server's
//                         connection, the Wayland compositor)
//   box text fitted       a box's text wraps at BoxTextWidthLimit and, where its screen cannot
//                         hold it (BoxTextHeightLimit), ends in kBoxEllipsis after the last line
//                         that fits; the feature lists say which backends cut it so
//   a NUL in a text       shows, copies and reads out as kShownNul, what follows it kept
//   a label's access key  Alt and the letter after a label's ampersand (AccessLetter.h) move
//                         the focus to the label's field (TControlDescription::buddy)
//   select all on focus   an edit selects its whole text whenever it gets the focus other than
//                         by the mouse (TEdit.h)
//   every exception       from an event handler goes to CallEventHandler's barrier
//   plain text            a caption or text the program gives is shown as plain text, never
//                         read as markup or as a format
//
// THE TESTS a backend must pass: the toolkit-free tests (tests/platform, tests/handlers), which
// run the shared rules and the program's handlers on the reference backend in every build, and
// the conformance suite (tests/conformance, `ctest -L conformance`), which walks the program on
// the backend's own platform through the same scenarios as on every other backend; a scenario
// that a platform cannot show is marked in the suite's table with its reason, never skipped
// silently.

#include "ApplicationTitle.h"
#include "BackendParts.h"
#include "BitBtnKinds.h"
#include "BoxRules.h"
#include "BoxWindow.h"
#include "Cp1252.h"
#include "FontStandIns.h"
#include "LayoutScaling.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TMessageForm.h"
