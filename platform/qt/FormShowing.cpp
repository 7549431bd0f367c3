#include "FormShowing.h"

#include "BoxRules.h"
#include "Fonts.h"
#include "LayoutScaling.h"
#include "QtText.h"
#include "TApplication.h"
#include "TForm.h"
#include "TFormWidget.h"
#include "TNativeControl.h"
#include "WindowSettings.h"
#include "X11Window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The frame around the window as far as it is known: Qt's own once the window manager has framed
// the window, before that the window manager's answer where it gives one.
QMargins FrameMargins(QWidget& window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    if (!known.isNull())
        return known;
    const std::optional<QMargins> extents = FrameExtentsBeforeMapping(window);
    if (!extents)
        return known;
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                    qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
}

// The screen a window is centred on: a box's is that of the window it belongs to, a form's its
// own.
QScreen* ScreenToCentreOn(const QWidget& window)
{
    if (const QWidget* owner = window.parentWidget())
        return owner->window()->screen();
    return window.screen();
}

} // namespace

void ScaleToScreen(TForm& form, int pixelsPerInch)
{
    TFormWidget& window = QtWidget(form);
    if (window.scaled)
        return;
    window.scaled = true;

    const TFormDescription& layout = form.Layout();
    const TScaledLayout scaled = ScaleLayout(layout, pixelsPerInch, [&](int windowFontHeight) {
        if (windowFontHeight != layout.font.height)
            SetFontHeight(window, windowFontHeight);
        return QFontMetrics(window.font()).height();
    });
    if (scaled.scale.IsIdentity())
        return;
    // Parents before children: a control without a font of its own follows its parent's.
    const auto& controls = form.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget& widget = QtWidget(*controls[i]);
        const TBounds& bounds = scaled.controls[i].bounds;
        widget.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        if (scaled.controls[i].fontHeight > 0)
            SetFontHeight(widget, scaled.controls[i].fontHeight);
    }
    SetClientSize(window, layout, QSize(scaled.client.width, scaled.client.height));
}

void PrepareFirstShow(TForm& form)
{
    TFormWidget& window = QtWidget(form);
    // A window that has never been shown would be taken to lie on the screen under its default
    // geometry, the left one of two; it opens on the primary screen.
    window.setScreen(QGuiApplication::primaryScreen());
    ScaleToScreen(form, qRound(window.screen()->logicalDotsPerInch()));
    OfferMaximiseOnly(window, form.Layout());
    // A window list shows the main window under the application's title.
    if (form.IsMainForm())
        SetIconName(window, FromCp1252(Application->Title()));
    if (form.Layout().position == TPosition::poScreenCenter)
        CentreOnItsScreen(window);
    if (!window.focusWidget())
        if (TControl* first = form.FirstTabStop())
            QtWidget(*first).setFocus(Qt::TabFocusReason);
}

void CentreOnItsScreen(QWidget& window)
{
    const QRect screen = ScreenToCentreOn(window)->geometry();
    const QMargins frame = FrameMargins(window);
    const QSize whole = window.size().grownBy(frame);
    const TPoint corner =
        CentredPosition({screen.left(), screen.top(), screen.width(), screen.height()},
                        {whole.width(), whole.height()});
    window.setGeometry(
        QRect(QPoint(corner.x + frame.left(), corner.y + frame.top()), window.size()));
}
