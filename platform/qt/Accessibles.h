#pragma once

// What screen readers learn of the program's windows and controls: each window of its own, a box
// as an alert, the edit with its text as one run of attributes (TEditAccessible), and every
// rectangle in the screen's pixels (AccessibleGeometry.h), also of the buttons, labels, group
// boxes, the standard box's parts and the context menu's entries, whose interfaces are
// therefore the program's own.
// Installed once, with the first form.
void InstallAccessibles();
