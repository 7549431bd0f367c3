/*
 * Listens to the application's focus changes and sets or clears the default mark on each of the
 * form's BitBtn controls.
 */
#include "DefaultFrame.h"

#include "Natives.h"
#include "TBitBtn.h"
#include "TBitBtnWidget.h"
#include "TForm.h"

#include <QApplication>

namespace {

void FrameButtonForFocus(const TForm& form, const QWidget& window, QWidget* focused)
{
    // With no focused widget, or one in another window, the frame stays where it was.
    if (!focused || focused->window() != &window)
        return;
    const TBitBtn* target = form.ButtonForEnter(ControlOf(focused));
    for (const auto& control : form.Controls())
        if (control->ControlClass() == TControlClass::BitBtn)
            QtWidget(static_cast<const TBitBtn&>(*control)).setDefault(control.get() == target);
}

} // namespace

QMetaObject::Connection FollowFocusWithDefaultFrame(const TForm& form, QWidget& window)
{
    // With the window as context, Qt drops the connection when the window is destroyed; the form
    // is held by reference and must live as long as the connection.
    return QObject::connect(
        qApp, &QApplication::focusChanged, &window,
        [&form, &window](QWidget*, QWidget* now) { FrameButtonForFocus(form, window, now); });
}
