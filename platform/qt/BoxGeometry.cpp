/*
 * Turns fonts, captions and screens into the pixel numbers that the toolkit-free box rules
 * calculate with; nothing is cached, so each call measures afresh.
 */
#include "BoxGeometry.h"

#include "OwnCaptionBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

TBoxSpacing SpacingFor(const QFont& font)
{
    return BoxSpacingFor(QFontMetrics(font).height());
}

int LinesThatFit(const QFont& font, int height)
{
    // Whole lines only: 50 pixels at a spacing of 16 give 3, and a height below one line still
    // gives 1.
    return std::max(1, height / QFontMetrics(font).lineSpacing());
}

QRect BoxScreenArea(const QWidget* parent)
{
    // The available geometry leaves out space reserved by panels and docks.
    return (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
}

int CaptionBarWidthFor(const QString& caption, const QFont& font)
{
    if (DrawsOwnCaptionBar())
        return OwnCaptionBarWidth(caption, font, {.close = true});
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A caption bar is about a third taller than its title font.
    const int barHeight = metrics.height() + metrics.height() / 3;
    // A bold face 15 pixels high gives a bar of 15 + 5 = 20.
    return CaptionBarWidth(metrics.horizontalAdvance(caption), barHeight, metrics.height());
}
