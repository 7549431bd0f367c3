#include "platform/LayoutFonts.h"

#include <QFont>
#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char*, const char*>, 2> kFaces = {{
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"Arial", "Liberation Sans"},
}};

// From 15 pixels up, "MS Sans Serif" is narrower for its height than DejaVu Sans Condensed:
// "Anzahl:" takes 43 pixels at 15 where the substitute takes 50. There the substitute is drawn
// narrower, at three quarters of the face's normal width, which gives the stored widths back.
constexpr int kNarrowFromPixels = 15;
constexpr int kNarrowStretch = 75;

} // namespace

void FitToLayoutWidths(QFont& font)
{
    if (font.family() == QLatin1String(kFaces[0].second) && font.pixelSize() >= kNarrowFromPixels)
        font.setStretch(kNarrowStretch);
}

QString InstalledFamilyFor(const QString& layoutFamily)
{
    for (const auto& [layout, installed] : kFaces) {
        if (layoutFamily.compare(QLatin1String(layout), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(installed);
    }
    return layoutFamily;
}

void InstallLayoutFontSubstitutions()
{
    for (const auto& [layout, installed] : kFaces)
        QFont::insertSubstitution(QString::fromLatin1(layout), QString::fromLatin1(installed));
}
