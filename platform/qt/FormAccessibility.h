#pragma once

// Qt presents a plain widget to screen readers as a client area (AT-SPI's "filler"); a form is a
// window of its own, and this makes a reader announce it as one. The message form is an alert,
// as the standard box is, so that a reader reads its text when it opens, and an edit tells its
// text's attributes as one run (TEditAccessible). Installed once, with the first form.
void InstallFormAccessibility();
