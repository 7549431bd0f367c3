// TForm on Qt: a window (TFormWidget) and the controls' widgets, built from the stored layout by
// the units of each job.

#include "TForm.h"

#include "Fonts.h"
#include "FormBuilding.h"
#include "TNativeControl.h"
#include "TNativeForm.h"
#include "WindowSettings.h"

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>(*this))
{
    UseAsApplicationFont(LayoutFont(layout.font));
    SetLayoutFont(*m_native, layout.font);
    // Parents come before their children in the layout.
    for (const TControlDescription& description : layout.controls) {
        QWidget* parent =
            description.parent < 0
                ? &m_native->ClientArea()
                : &QtWidget(*m_controls.at(static_cast<std::size_t>(description.parent)));
        TNativeControl& native = NewControlWidget(description, parent);
        native.SetControl(AddControl(description, native));
    }
    ShowLayout(*this);
    ApplyWindowSettings(*m_native, layout);
    m_native->WatchControls();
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

bool TakesInput(const TControl& control)
{
    const QWidget& widget = QtWidget(control);
    return widget.isEnabled() && widget.isVisibleTo(widget.window());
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
