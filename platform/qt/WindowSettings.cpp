#include "WindowSettings.h"

#include "QtText.h"
#include "TFormWidget.h"

namespace {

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
