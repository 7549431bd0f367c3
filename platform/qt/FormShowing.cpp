#include "FormShowing.h"

#include "BoxRules.h"
#include "FormScaling.h"
#include "Natives.h"
#include "TForm.h"
#include "TabOrder.h"

#include <QScreen>

void PrepareFirstShow(TForm& form)
{
    TFormWidget& window = QtWidget(form);
    ScaleToScreen(form, qRound(window.screen()->logicalDotsPerInch()));
    if (form.Layout().position == TPosition::poScreenCenter)
        CentreOnItsScreen(window);
    if (!window.focusWidget())
        FocusFirstTabStop(form);
}

void CentreOnItsScreen(QWidget& window)
{
    const QRect screen = window.screen()->geometry();
    const QSize frame = window.frameGeometry().size();
    const TPoint corner =
        CentredPosition({screen.left(), screen.top(), screen.width(), screen.height()},
                        {frame.width(), frame.height()});
    window.move(corner.x, corner.y);
}
