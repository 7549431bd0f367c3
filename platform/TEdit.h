#pragma once

#include "TControl.h"

#include <string>

// A single-line edit with no length limit that selects its whole text whenever it gets the focus
// other than by the mouse.
class TEdit final : public TControl {
public:
    static constexpr TControlClass kClass = TControlClass::Edit;
    using TControl::TControl;

    // The whole text as Windows-1252 bytes, NUL bytes included; a character that the code page
    // cannot hold reads as "?".
    std::string Text() const;
};
