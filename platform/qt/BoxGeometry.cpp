#include "BoxGeometry.h"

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
    return std::max(1, height / QFontMetrics(font).lineSpacing());
}

QRect BoxScreenArea(const QWidget* parent)
{
    return (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
}
