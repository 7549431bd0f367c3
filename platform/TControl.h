#pragma once

#include "TFormDescription.h"

class TForm;

// The toolkit's side of a control; each backend defines it (Backend.h).
class TNativeControl;

// A control of a form: made by its form from the stored layout, owned by the form and freed with
// it. What a control shows and does is its backend's; this side holds what the program and the
// platform's shared rules need to know of it.
class TControl {
public:
    TControl(TForm& form, const TControlDescription& description, TNativeControl& native)
        : m_form(&form), m_description(&description), m_native(&native)
    {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const char* Name() const { return m_description->name; }
    TControlClass ControlClass() const { return m_description->controlClass; }
    const TControlDescription& Description() const { return *m_description; }
    TForm& Form() const { return *m_form; }

    // The toolkit's control, for the backend that made it.
    TNativeControl& Native() const { return *m_native; }

private:
    TForm* m_form;
    const TControlDescription* m_description;
    TNativeControl* m_native;
};
