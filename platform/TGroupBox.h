#pragma once

#include "TControl.h"

// A framed group of controls under a caption that interrupts the frame's top line; it takes no
// focus itself.
class TGroupBox final : public TControl {
public:
    static constexpr TControlClass kClass = TControlClass::GroupBox;
    using TControl::TControl;
};
