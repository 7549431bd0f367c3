/*
 * Creates the Qt widget for each kind of control and then dresses a form's finished controls from
 * their descriptions. NewControlWidget comes first, since ShowLayout reaches the widgets through
 * the form's controls. ShowLayout makes three passes: geometry, font and caption for every
 * control, then label buddies, then label sizes, which depend on the font and text set in the
 * first pass.
 */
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

#include <stdexcept>

namespace {

void ShowCaption(const TControl& control)
{
    const TControlDescription& description = control.Description();
    QWidget& widget = QtWidget(control);
    // The casts rely on NewControlWidget having made the matching widget for the same
    // controlClass; a new class needs a case in both switches.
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
        // A button's text comes from the TBitBtn itself, along with its kind, and not from the
        // description as in the other cases.
        auto& button = static_cast<const TBitBtn&>(control);
        QtWidget(button).setText(FromCp1252(button.Caption()));
        QtWidget(button).SetKind(button.Kind());
        break;
    }
    }
}

} // namespace

// The new widget is returned as a bare reference and nothing here deletes it; the parent is passed
// to its constructor.
TNativeControl& NewControlWidget(const TControlDescription& description, QWidget* parent)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return *new TPanelWidget(parent);
    case TControlClass::GroupBox:
        return *new TGroupBoxWidget(parent);
    case TControlClass::Label:
        return *new TLabelWidget(parent);
    case TControlClass::Edit:
        return *new TEditWidget(parent);
    case TControlClass::BitBtn:
        return *new TBitBtnWidget(parent);
    }
    // Reached only when controlClass holds a value that no case names; without the throw the
    // function would end without a reference to return.
    throw std::logic_error("a control of an unknown class");
}

void ShowLayout(const TForm& form)
{
    const auto& controls = form.Controls();
    for (const auto& control : controls) {
        const TControlDescription& description = control->Description();
        QWidget& widget = QtWidget(*control);
        widget.setObjectName(QString::fromLatin1(description.name));
        const TBounds& b = description.bounds;
        widget.setGeometry(b.left, b.top, b.width, b.height);
        // A control without a font in its description gets none set here, so Qt lets it follow its
        // parent's.
        if (description.hasFont)
            SetLayoutFont(widget, description.font);
        ShowCaption(*control);
    }
    // A label's buddy may come after it in the layout.
    for (const auto& control : controls) {
        const char* buddy = control->Description().buddy;
        // A null buddy means that the label names none, and it must not reach FindControl.
        if (control->ControlClass() != TControlClass::Label || !buddy)
            continue;
        // A name that matches no control on the form leaves the label without a buddy and raises
        // no error.
        if (const TControl* other = form.FindControl(buddy))
            QtWidget(static_cast<const TLabel&>(*control)).setBuddy(&QtWidget(*other));
    }
    // Labels take the size of their text once it is there.
    for (const auto& control : controls)
        if (control->ControlClass() == TControlClass::Label)
            QtWidget(static_cast<const TLabel&>(*control)).AdjustBounds();
}
