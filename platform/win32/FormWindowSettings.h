#pragma once

#include "TFormDescription.h"
#include "Win32.h"

// A form's window as its layout's settings make it on Windows.

// The window styles of the layout's border style and border icons: a single border has a caption
// bar but no sizing frame; a dialog frame has neither minimise nor maximise box.
DWORD WindowStyle(const TFormDescription& layout);
DWORD WindowExtendedStyle(const TFormDescription& layout);

// The show command that the launching shell asked for in the start-up information: maximised
// and minimised without activation are honoured, everything else shows the window normally.
int StartupShowCommand();
