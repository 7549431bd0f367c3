#include "FormShowing.h"

#include "BoxRules.h"
#include "Fonts.h"
#include "LayoutScaling.h"
#include "QtText.h"
#include "TApplication.h"
#include "TForm.h"
#include "TFormWidget.h"
#include "TNativeControl.h"
#include "X11Window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>

namespace {

// How long after a window is first shown the window manager's word on its frame still centres it
// anew: it comes as the window is framed, and a frame that changes later (another theme) leaves
// the window where it is.
constexpr std::chrono::milliseconds kFrameSettling{3000};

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
    return FrameExtentsBeforeMapping(window).value_or(known);
}

// The screen a window is centred on: a box's is that of the window it belongs to, a form's its
// own.
QScreen* ScreenToCentreOn(const QWidget& window)
{
    if (const QWidget* owner = window.parentWidget())
        return owner->window()->screen();
    return window.screen();
}

// Puts the window with that frame in the middle of the screen; its client area there.
QRect Centre(QWidget& window, QMargins frame, const QScreen& onto)
{
    const QRect screen = onto.geometry();
    const QSize whole = window.size().grownBy(frame);
    const TPoint corner =
        CentredPosition({screen.left(), screen.top(), screen.width(), screen.height()},
                        {whole.width(), whole.height()});
    const QRect placed(QPoint(corner.x + frame.left(), corner.y + frame.top()), window.size());
    if (placed != window.geometry())
        window.setGeometry(placed);
    return placed;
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
    QScreen* onto = ScreenToCentreOn(window);
    QRect placed = Centre(window, FrameMargins(window), *onto);
    if (window.testAttribute(Qt::WA_Mapped))
        return;
    // A window manager that tells the frame only once it has framed the window (KWin) leaves
    // the window off the middle by the frame's difference from the one assumed. It is centred
    // again then, unless it no longer stands where and as it was put (the user or the window
    // manager moved it, or Qt holds a size the window manager told before the window had its
    // own) or is maximised or minimised; where the frame was known in time, nothing moves.
    // It stays on the screen it was put on: while the window manager frames the window, Qt may
    // take it to stand on another for a moment.
    QObject* watch =
        WatchFrameExtents(window, [&window, placed, onto = QPointer(onto)](QMargins frame) mutable {
            if (onto && window.geometry() == placed && window.windowState() == Qt::WindowNoState)
                placed = Centre(window, frame, *onto);
        });
    if (watch)
        QTimer::singleShot(kFrameSettling, watch, &QObject::deleteLater);
}
