#pragma once

class QWidget;

// Scales every control below the parent, at any depth, by multiplier / divisor: its position,
// its size and, where it has a font of its own, that font's pixel height (rounded half away
// from zero). Qt's own inner widgets stay as they are; the parent itself is left to the caller.
void ScaleControls(QWidget& parent, int multiplier, int divisor);
