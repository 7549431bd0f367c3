#pragma once

#include "TFormWidget.h"

// A form's window.
class TNativeForm final : public TFormWidget {
public:
    using TFormWidget::TFormWidget;
};
