#include "platform/BoxGeometry.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int kMinimumButtonWidth = 75;
}

BoxSpacing SpacingFor(const QFont& font)
{
    const int line = QFontMetrics(font).height();
    return {line, line * 3 / 4};
}

QSize ButtonSize(const QPushButton& button, const BoxSpacing& spacing)
{
    const QSize hint = button.sizeHint();
    return {std::max({kMinimumButtonWidth, hint.width() + spacing.gap}), hint.height()};
}

int LinesThatFit(const QFont& font, int height)
{
    return std::max(1, height / QFontMetrics(font).lineSpacing());
}

QPoint CentredOn(const QRect& area, QSize size)
{
    return {area.left() + std::max(0, (area.width() - size.width()) / 2),
            area.top() + std::max(0, (area.height() - size.height()) / 2)};
}

void CentreOnItsScreen(QWidget& window)
{
    window.move(CentredOn(window.screen()->geometry(), window.frameGeometry().size()));
}

QRect BoxScreenArea(const QWidget* parent)
{
    return (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
}
