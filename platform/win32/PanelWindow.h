#pragma once

// The panel's window class of our own: the button-face colour, a raised bevel one pixel wide and
// the caption centred both ways in the panel's font and colour (its TNativeControl).

// The class name, registered on first use.
const wchar_t* PanelClass();
