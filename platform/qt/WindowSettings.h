#pragma once

#include "TFormDescription.h"

#include <QSize>

class TFormWidget;

// The window settings of a stored layout on a Qt window: caption, the caption bar's boxes, the
// border (a single border keeps the window at its size), the button-face colour and the client
// size. Where the window first stands is the first showing's (FormShowing).
void ApplyWindowSettings(TFormWidget& window, const TFormDescription& layout);

// Gives the window that client size; a form with a single border keeps it.
void SetClientSize(TFormWidget& window, const TFormDescription& layout, QSize size);

// Where the window system allows it (X11), a window with a single border and a maximise box can
// be maximised, filling the work area, and restored but still not resized by dragging its frame.
// Done when it is first shown, once its size is final, before the frame is asked for.
void OfferMaximiseOnly(TFormWidget& window, const TFormDescription& layout);
