// TForm on Qt: a window (TFormWidget) and the controls' widgets, built from the stored layout by
// the units of each job.

#include "TForm.h"

#include "Fonts.h"
#include "FormAccessibility.h"
#include "FormBuilding.h"
#include "Natives.h"
#include "TApplication.h"
#include "TabOrder.h"
#include "WindowSettings.h"

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>(*this))
{
    InstallFormAccessibility();
    UseAsApplicationFont(LayoutFont(layout.font));
    SetLayoutFont(*m_native, layout.font);
    m_controls = BuildControls(*this);
    ApplyWindowSettings(*m_native, layout);
    ApplyTabOrder(*this);
}

TForm::~TForm()
{
    // The window and the controls' widgets go first, while the controls that they name are still
    // there.
    m_native.reset();
}

void TForm::Show()
{
    m_native->show();
}

void TForm::Close()
{
    m_native->close();
}

TFormWidget& QtWidget(const TForm& form)
{
    return form.Native();
}

QWidget& QtWidget(const TControl& control)
{
    return control.Native().Widget();
}

TControl* ControlOf(const QWidget* widget)
{
    const auto* native = dynamic_cast<const TNativeControl*>(widget);
    return native ? native->Control() : nullptr;
}
