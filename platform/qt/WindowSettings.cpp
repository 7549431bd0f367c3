#include "WindowSettings.h"

#include "QtText.h"
#include "TFormWidget.h"
#include "X11Window.h"

namespace {

// A step of the size that no screen can hold: a window manager that keeps to the steps can only
// give such a window its base size, except when it maximises it, where the steps do not count.
constexpr int kNoResizeStep = 0x7fff;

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
    SetClientSize(window, layout, QSize(layout.bounds.width, layout.bounds.height));
}

void SetClientSize(TFormWidget& window, const TFormDescription& layout, QSize size)
{
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(size);
    if (layout.borderStyle == TFormBorderStyle::bsSingle)
        window.setFixedSize(size);
}

void OfferMaximiseOnly(TFormWidget& window, const TFormDescription& layout)
{
    if (layout.borderStyle != TFormBorderStyle::bsSingle || !(layout.borderIcons & biMaximize) ||
        !OnX11())
        return;
    // A window of one fixed size cannot be maximised either, so the window manager is told
    // instead that the window grows only in steps too large for any screen, which leaves a drag
    // of its frame nothing to change. Window managers offer to maximise only a window that they
    // may resize, so the resize function stays; window managers that heed the decorations hint
    // draw no handle for it (openbox does draw one, whose drag changes nothing either).
    const QSize fixed = window.size();
    window.setMinimumSize(fixed);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setBaseSize(fixed);
    window.setSizeIncrement(kNoResizeStep, kNoResizeStep);
    HideResizeHandle(window);
}
