#pragma once

#include "TControl.h"

#include <functional>
#include <string>

// A push button with the glyph of its kind left of its caption. A default kind (OK) makes it its
// form's default button; a kind brings its own caption when the layout gives none (BitBtnKinds.h).
class TBitBtn final : public TControl {
public:
    static constexpr TControlClass kClass = TControlClass::BitBtn;
    using TControl::TControl;

    TBitBtnKind Kind() const { return Description().kind; }

    // The caption shown (Windows-1252, with its ampersand): the layout's, or the kind's own.
    std::string Caption() const;

    // Calls OnClick through the exception barrier; the backend calls it for every click of the
    // button, whether by mouse, Enter, Space or access key.
    void Click();

    // Called on every click; an exception that escapes it goes to the application's report.
    std::function<void()> OnClick;
};
