/*
 * Chains the widgets of a form in its layout's tab order and puts the focus on the first one able
 * to take it.
 */
#include "TabOrder.h"

#include "Natives.h"
#include "TForm.h"

void ApplyTabOrder(const TForm& form)
{
    QWidget* previous = nullptr;
    for (const char* name : form.Layout().tabOrder) {
        const TControl* control = form.FindControl(name);
        if (!control)
            continue;
        QWidget* widget = &QtWidget(*control);
        // Links go pairwise: A, B, C gives A-B, then B-C. A name without a control is skipped.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void FocusFirstTabStop(const TForm& form)
{
    for (TControl* control : form.TabStops()) {
        QWidget& widget = QtWidget(*control);
        if ((widget.focusPolicy() & Qt::TabFocus) && widget.isEnabled() && !widget.isHidden()) {
            widget.setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
