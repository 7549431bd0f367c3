/*
 * Maps font families named in layouts to replacements through one table, which serves both the
 * direct lookup and Qt's own font matching.
 */
#include "platform/LayoutFonts.h"

#include <QFont>
#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char*, const char*>, 2> kFaces = {{
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"Arial", "Liberation Sans"},
}};

} // namespace

QString InstalledFamilyFor(const QString& layoutFamily)
{
    for (const auto& [layout, installed] : kFaces) {
        // "arial" gives "Liberation Sans"; a family not in the table comes back unchanged.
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
