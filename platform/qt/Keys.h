#pragma once

#include "TForm.h"

class QKeyEvent;
class QWidget;

// Qt's key events as the shared key rules (TForm.h) see them, and what the rules ask of Qt's
// widgets beyond clicking a button.

TKeyPress KeyPressOf(const QKeyEvent& event);

// Opens the widget's context menu as a keyboard opens it: at the text cursor where the widget
// has one, otherwise in its middle.
void OpenContextMenuFromKeyboard(QWidget& widget);
