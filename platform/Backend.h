#pragma once

// The contract between the platform interface and a backend: everything a backend defines, and
// the shared rules it calls instead of writing them again. A backend is a folder beside this one
// (platform/qt, platform/win32, platform/web, the reference backend platform/null) with one
// static library that links knobelwix_platform; the program links exactly one. The reference
// backend defines all of it in the fewest lines and is the template for a new one. Nothing here
// is declared twice: the declarations stay in the headers named, and this header only gathers
// them.
//
// The build: the folder's Backend.cmake, included at the top when KNOBELWIX_PLATFORM names the
// backend (KNOBELWIX_PLATFORMS in the top CMakeLists.txt lists them), makes its library the
// target knobelwix_backend, which the program links, and defines the function
// knobelwix_backend_program(<target>), which makes the program of its toolkit;
// tests/CMakeLists.txt names the test folders of the backend's program.
//
// The toolkit's sides (each backend defines these three classes, with any members it needs):
//   TNativeApplication  what the application object holds of the toolkit (TApplication::Native)
//   TNativeForm         a form's window (TForm::Native)
//   TNativeControl      a control's window; TControl's constructor takes it (TControl::Native)
//
// The application (TApplication.h):
//   StartToolkit()                      starts the toolkit, returns its side; called once, by the
//                                       application object's constructor, after the check that
//                                       no other application object exists
//   TitleOf(native)                     the title, by TitleFromExecutablePath from the running
//                                       executable's path (ApplicationTitle.h)
//   TNativeApplicationDeleter()(native) frees the toolkit's side; the application object calls
//                                       it after its forms have gone
//   TApplication::Run()                 shows the main form and dispatches events until
//                                       Terminate; every exception that escapes the handling of
//                                       an event goes to CallEventHandler's barrier
//   TApplication::Terminate()           ends Run's loop
//   TApplication::MessageBox(caption, icon, text)
//                                       the system's standard box, one OK, modal to the
//                                       application, texts as plain text
//
// A form (TForm.h); the backend's constructor is a member, so it reaches TForm's private side:
//   TForm::TForm(layout)   makes the window hidden, and for each control of the layout, parents
//                          first, its toolkit's side, then AddControl(description, native); shows
//                          the layout's captions, fonts, colours, kinds (BitBtnKinds.h: glyph,
//                          greyed twin, default) and labels sized to their text, and scales the
//                          layout by ScaleLayout (LayoutScaling.h), applying its rectangles and
//                          fonts, before the first showing
//   TForm::~TForm()        frees the window and the controls' sides
//   TForm::Show()          shows the window; the first showing centres it (CentredPosition,
//                          BoxRules.h) when the layout says so and gives the focus to
//                          FirstTabStop() unless a control holds it
//   TForm::Close()         closes the window; once it has closed the backend calls Closed(),
//                          which terminates the application for the main form
//   TakesInput(control)    whether the control is enabled and shown (or shown once its form is)
//
// While a form is up the backend turns each key into a TKeyPress and asks TakeKey(key, focused)
// before the focused control sees it: it clicks the button returned, closes the form when the
// outcome says so (Alt+F4, also where no window manager binds it) and keeps a taken key from the
// control. A box closes on IsCloseKey too; IsContextMenuKey (the Menu key, Shift+F10) opens the
// focused control's context menu. Tab and Shift+Tab go to NextTabStop(focused, backwards); activation with no
// control focused goes to FirstTabStop(). The default frame goes on ButtonForEnter(focused).
// A button's click by mouse, Space or access key calls TBitBtn::Click.
//
// The controls:
//   TEdit::Text()          the edit's whole text as Windows-1252 (Cp1252.h), NUL bytes included
//
// The message form (TMessageForm.h):
//   TMessageForm::Execute(caption, icon, text)
//                          a new modal box each time, laid out by ArrangeBox with the spacing of
//                          BoxSpacingFor and the button of BoxButtonSize, at most
//                          BoxTextWidthLimit wide, wide enough for its caption bar to show the
//                          caption whole (CaptionBarWidth where a window manager draws the bar,
//                          which the toolkit cannot measure; a backend that draws the bar itself
//                          measures it), its line breaks by WithLineBreaks, centred by
//                          CentredPosition; the active window and its focus come back when it
//                          closes; its copy key (IsBoxCopyKey) beeps and copies BoxCopyText

#include "ApplicationTitle.h"
#include "BitBtnKinds.h"
#include "BoxRules.h"
#include "Cp1252.h"
#include "LayoutScaling.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TMessageForm.h"
