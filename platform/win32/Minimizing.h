#pragma once

#include "Win32.h"

// Minimising and restoring the program as a whole. The application window is the taskbar entry
// and owns the forms, which own their boxes: the program is minimised when the application
// window is, and then none of its windows stays on the screen; restored, they all come back.

// Hides the windows that the application window owns and minimises it, as a click on the main
// form's minimise box or the taskbar entry's minimise command asks.
void MinimizeApplication(HWND application);

// Hides every visible window that the application window owns, directly or through another;
// they show again with ShowHiddenWithApplication(). Call it when the application window has
// been minimised by other means too: it hides what is still on the screen.
void HideWithApplication(HWND application);

// Holds the window back until the application is restored: it shows then, as if minimising had
// hidden it. For the main form of a program that starts minimised.
void ShowOnRestore(HWND window);

// Shows the windows that minimising hid (or held back), stacked as they were, the topmost of
// them active; false when there were none. Call it once the application window is restored.
bool ShowHiddenWithApplication();

// Shows the application window, the taskbar entry, without activating it. It shows after its
// forms, at the start as after a restore (TApplication.cpp says why).
void ShowTaskbarEntry(HWND application);
