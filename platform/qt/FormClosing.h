#pragma once

class TForm;

class QWidget;

// Whether the form's window may close now: not while a modal box blocks it. An X11 window
// manager never passes the request on then; a Wayland compositor asks the window itself, and
// Qt would close it under the box.
bool MayClose(const QWidget& window);

// A form's window has closed: closing the application's main form ends the event loop.
void FormClosed(const TForm& form);
