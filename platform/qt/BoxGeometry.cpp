#include "BoxGeometry.h"

#include "OwnCaptionBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

int LinesThatFit(const QFont& font, int height)
{
    return std::max(1, height / QFontMetrics(font).lineSpacing());
}

QScreen* BoxScreen(const QWidget* parent)
{
    return parent ? parent->screen() : QGuiApplication::primaryScreen();
}

QRect BoxScreenArea(const QWidget* parent)
{
    return BoxScreen(parent)->availableGeometry();
}

namespace {

QFontMetrics BoldMetrics(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold);
}

} // namespace

int CaptionBarHeightFor(const QFont& font)
{
    // A caption bar is about a third taller than its title font.
    const int height = BoldMetrics(font).height();
    return height + height / 3;
}

int CaptionTextWidthFor(const QString& caption, const QFont& font)
{
    return BoldMetrics(font).horizontalAdvance(caption);
}

int CaptionBarWidthFor(const QString& caption, const QFont& font)
{
    if (DrawsOwnCaptionBar())
        return OwnCaptionBarWidth(caption, font, {.close = true});
    return CaptionBarWidth(CaptionTextWidthFor(caption, font), CaptionBarHeightFor(font),
                           BoldMetrics(font).height());
}
