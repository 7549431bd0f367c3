#include "Images.h"

#include <QFile>
#include <QGuiApplication>

namespace {

const QString kIconPath = QStringLiteral(":/icons/MAINICON");

// The image at base + ".png", and its twin at base + "@2x.png" on a high-density screen.
void AddImage(QIcon& icon, const QString& base, QSize size, QIcon::Mode mode)
{
    icon.addFile(base + QStringLiteral(".png"), size, mode);
    if (HighDensityScreen())
        icon.addFile(base + QStringLiteral("@2x.png"), size * 2, mode);
}

} // namespace

bool HighDensityScreen()
{
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

QIcon GlyphIcon(const TBitBtnKindDescription& kind)
{
    QIcon icon;
    if (*kind.glyph == '\0')
        return icon;
    const QString folder = QStringLiteral(":/glyphs/");
    AddImage(icon, folder + QLatin1String(kind.glyph), kGlyphSize, QIcon::Normal);
    if (*kind.disabledGlyph != '\0')
        AddImage(icon, folder + QLatin1String(kind.disabledGlyph), kGlyphSize, QIcon::Disabled);
    return icon;
}

QIcon ApplicationIcon()
{
    if (!QFile::exists(kIconPath + QStringLiteral(".png")))
        return {};
    QIcon icon;
    AddImage(icon, kIconPath, kIconSize, QIcon::Normal);
    // The full-colour sizes beside it, so that a taskbar drawing the window's icon at one of
    // them shows the same art as the menu; on a high-density screen the twin is the 64.
    for (const int size : {16, 48, 64}) {
        if (size != kIconSize.width() * 2 || !HighDensityScreen())
            icon.addFile(kIconPath + QStringLiteral("-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
