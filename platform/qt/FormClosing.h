#pragma once

class TForm;

// A form's window has closed: closing the application's main form ends the event loop.
void FormClosed(const TForm& form);
