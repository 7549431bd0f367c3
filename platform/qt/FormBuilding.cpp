#include "FormBuilding.h"

#include "Fonts.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TBitBtnWidget.h"
#include "TEdit.h"
#include "TEditWidget.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TGroupBoxWidget.h"
#include "TLabel.h"
#include "TLabelWidget.h"
#include "TPanel.h"
#include "TPanelWidget.h"

namespace {

// The control of the description's class, made with its widget below `parent`.
template <class Control, class Widget>
std::unique_ptr<TControl> Make(TForm& form, const TControlDescription& description, QWidget* parent)
{
    auto* widget = new Widget(parent);
    auto control = std::make_unique<Control>(form, description, *widget);
    widget->SetControl(*control);
    return control;
}

std::unique_ptr<TControl> MakeControl(TForm& form, const TControlDescription& description,
                                      QWidget* parent)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return Make<TPanel, TPanelWidget>(form, description, parent);
    case TControlClass::GroupBox:
        return Make<TGroupBox, TGroupBoxWidget>(form, description, parent);
    case TControlClass::Label:
        return Make<TLabel, TLabelWidget>(form, description, parent);
    case TControlClass::Edit:
        return Make<TEdit, TEditWidget>(form, description, parent);
    case TControlClass::BitBtn:
        return Make<TBitBtn, TBitBtnWidget>(form, description, parent);
    }
    return nullptr;
}

void ShowCaption(TControl& control)
{
    const TControlDescription& description = control.Description();
    QWidget& widget = QtWidget(control);
    switch (description.controlClass) {
    case TControlClass::Panel:
    case TControlClass::Label:
        static_cast<QLabel&>(widget).setText(FromCp1252(description.caption));
        break;
    case TControlClass::GroupBox:
        static_cast<QGroupBox&>(widget).setTitle(FromCp1252(description.caption));
        break;
    case TControlClass::Edit:
        static_cast<QLineEdit&>(widget).setText(FromCp1252(description.caption));
        break;
    case TControlClass::BitBtn: {
        auto& button = static_cast<TBitBtn&>(control);
        QtWidget(button).setText(FromCp1252(button.Caption()));
        QtWidget(button).SetKind(button.Kind());
        break;
    }
    }
}

} // namespace

std::vector<std::unique_ptr<TControl>> BuildControls(TForm& form)
{
    const TFormDescription& layout = form.Layout();
    std::vector<std::unique_ptr<TControl>> controls;
    controls.reserve(layout.controls.size());
    for (const TControlDescription& description : layout.controls) {
        QWidget* parent =
            description.parent < 0
                ? static_cast<QWidget*>(&QtWidget(form))
                : &QtWidget(*controls.at(static_cast<std::size_t>(description.parent)));
        std::unique_ptr<TControl> control = MakeControl(form, description, parent);
        QWidget& widget = QtWidget(*control);
        widget.setObjectName(QString::fromLatin1(description.name));
        const TBounds& b = description.bounds;
        widget.setGeometry(b.left, b.top, b.width, b.height);
        if (description.hasFont)
            SetLayoutFont(widget, description.font);
        ShowCaption(*control);
        controls.push_back(std::move(control));
    }
    // A label's buddy may come after it in the layout.
    for (const auto& control : controls) {
        const char* buddy = control->Description().buddy;
        if (control->ControlClass() != TControlClass::Label || !buddy)
            continue;
        for (const auto& other : controls)
            if (std::string_view(other->Name()) == buddy)
                QtWidget(static_cast<TLabel&>(*control)).setBuddy(&QtWidget(*other));
    }
    // Labels take the size of their text once it is there.
    for (const auto& control : controls)
        if (control->ControlClass() == TControlClass::Label)
            QtWidget(static_cast<TLabel&>(*control)).AdjustBounds();
    return controls;
}
