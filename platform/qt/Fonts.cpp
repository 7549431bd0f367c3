/*
 * Resolves layout font descriptions to Qt fonts and sets the application's font once. The system's
 * message font has to be read before that happens, so both functions that may run first save it,
 * and MessageFont later returns the saved copy.
 */
#include "Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

namespace {

// LayoutFont compares against the first entry by index, so the order matters.
const std::array<std::pair<const char*, const char*>, 2> kFaces = {{
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"Arial", "Liberation Sans"},
}};

constexpr int kNarrowFromPixels = 15;
constexpr int kNarrowStretch = 75;

// Noted while the application's font is still the system's.
std::optional<QFont>& SavedMessageFont()
{
    static std::optional<QFont> font;
    return font;
}

} // namespace

QString InstalledFamilyFor(std::string_view layoutFamily)
{
    const QString family =
        QString::fromLatin1(layoutFamily.data(), static_cast<qsizetype>(layoutFamily.size()));
    for (const auto& [layout, installed] : kFaces) {
        if (family.compare(QLatin1String(layout), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(installed);
    }
    return family;
}

void InstallLayoutFonts()
{
    for (const auto& [layout, installed] : kFaces)
        QFont::insertSubstitution(QString::fromLatin1(layout), QString::fromLatin1(installed));
    // Saved only once: a later call could otherwise store a layout font that has since become the
    // application's.
    if (!SavedMessageFont())
        SavedMessageFont() = QApplication::font("QMessageBox");
}

QFont LayoutFont(const TFontDescription& font)
{
    QFont qtFont;
    // The installed face is named at once: asking fontconfig for a family it lacks first costs a
    // noticeable part of the start.
    qtFont.setFamily(InstalledFamilyFor(font.family));
    qtFont.setPixelSize(font.height);
    qtFont.setBold(font.bold);
    // Tests the resolved family, so a layout that names the substitute directly is narrowed as
    // well. A height of 14 keeps the normal width, 15 gets 75 percent.
    if (qtFont.family() == QLatin1String(kFaces[0].second) && font.height >= kNarrowFromPixels)
        qtFont.setStretch(kNarrowStretch);
    return qtFont;
}

void SetLayoutFont(QWidget& widget, const TFontDescription& font)
{
    widget.setFont(LayoutFont(font));
    if (font.hasColor) {
        // Changes a copy of the widget's palette, so its other colours stay.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::WindowText,
                         QColor(font.color.red, font.color.green, font.color.blue));
        widget.setPalette(palette);
    }
}

void SetFontHeight(QWidget& widget, int pixelHeight)
{
    QFont font = widget.font();
    font.setPixelSize(pixelHeight);
    widget.setFont(font);
}

void UseAsApplicationFont(const QFont& windowFont)
{
    // The first form, the main form, decides.
    static bool decided = false;
    if (decided)
        return;
    decided = true;
    // Must come before setFont below, after which the system's font might no longer be what Qt
    // returns.
    if (!SavedMessageFont())
        SavedMessageFont() = QApplication::font("QMessageBox");
    QApplication::setFont(windowFont);
}

QFont MessageFont()
{
    // Falls back to asking Qt when nothing has been saved yet.
    return SavedMessageFont() ? *SavedMessageFont() : QApplication::font("QMessageBox");
}
