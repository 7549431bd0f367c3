#pragma once

#include "TControl.h"

// A raised panel in the button-face colour with its caption centred both ways.
class TPanel final : public TControl {
public:
    static constexpr TControlClass kClass = TControlClass::Panel;
    using TControl::TControl;
};
