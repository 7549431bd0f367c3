#pragma once

#include "TControl.h"

// A static caption that keeps its top-left corner and takes the size of its text in its font.
class TLabel final : public TControl {
public:
    static constexpr TControlClass kClass = TControlClass::Label;
    using TControl::TControl;
};
