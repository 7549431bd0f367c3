#include "WindowSettings.h"

#include "OwnCaptionBar.h"
#include "QtText.h"
#include "TFormWidget.h"
#include "X11Window.h"

#include <QScreen>
#include <QWindow>
#include <memory>

namespace {

// A step of the size that no screen can hold, for a window that already fills its screen.
constexpr int kNoResizeStep = 0x7fff;

// The step from the fixed size straight to the size that fills the work area of the window's
// screen with the frame: a drag of the frame cannot reach it, and a window manager that keeps
// to the steps also when it maximises (KWin) can still fill the area; the others leave the steps
// out then.
QSize StepToFill(const QWidget& window, QSize fixed, QMargins frame)
{
    const QSize room = window.screen()->availableGeometry().size().shrunkBy(frame);
    return {room.width() > fixed.width() ? room.width() - fixed.width() : kNoResizeStep,
            room.height() > fixed.height() ? room.height() - fixed.height() : kNoResizeStep};
}

Qt::WindowFlags FlagsFor(unsigned borderIcons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

void ApplyWindowSettings(TFormWidget& window, const TFormDescription& layout)
{
    window.setObjectName(QString::fromLatin1(layout.name));
    window.setWindowTitle(FromCp1252(layout.caption));
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);
    window.setWindowFlags(FlagsFor(layout.borderIcons));
    FrameWindowOurselves(window, {.icon = (layout.borderIcons & biSystemMenu) != 0,
                                  .minimise = (layout.borderIcons & biMinimize) != 0,
                                  .maximise = (layout.borderIcons & biMaximize) != 0,
                                  .close = (layout.borderIcons & biSystemMenu) != 0});
    SetClientSize(window, layout, QSize(layout.bounds.width, layout.bounds.height));
}

void SetClientSize(TFormWidget& window, const TFormDescription& layout, QSize size)
{
    window.ClientArea().resize(size);
    const QSize whole = size.grownBy(OwnFrameMargins());
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(whole);
    if (layout.borderStyle == TFormBorderStyle::bsSingle)
        window.setFixedSize(whole);
}

void OfferMaximiseOnly(TFormWidget& window, const TFormDescription& layout)
{
    if (layout.borderStyle != TFormBorderStyle::bsSingle || !(layout.borderIcons & biMaximize) ||
        !OnX11())
        return;
    // A window of one fixed size cannot be maximised either, so the window manager is told
    // instead that the window grows only in one step, from its size to the size that fills the
    // screen, which leaves a drag of its frame nothing to change. Window managers offer to
    // maximise only a window that they may resize, so the resize function stays; window
    // managers that heed the decorations hint draw no handle for it (openbox does draw one,
    // whose drag changes nothing either).
    const QSize fixed = window.size();
    window.setMinimumSize(fixed);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setBaseSize(fixed);
    HideResizeHandle(window);
    // The step follows the frame, asked for once the decorations are settled, which some window
    // managers tell only once they have framed the window, and the screen the window stands on.
    const auto known =
        std::make_shared<QMargins>(FrameExtentsBeforeMapping(window).value_or(QMargins()));
    window.setSizeIncrement(StepToFill(window, fixed, *known));
    WatchFrameExtents(window, [&window, fixed, known](QMargins told) {
        *known = told;
        window.setSizeIncrement(StepToFill(window, fixed, told));
    });
    QObject::connect(
        window.windowHandle(), &QWindow::screenChanged, &window,
        [&window, fixed, known] { window.setSizeIncrement(StepToFill(window, fixed, *known)); });
}
