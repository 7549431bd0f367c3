#include "BoxGeometry.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// A caption bar holds the window's icon and its minimise, maximise and close buttons besides the
// caption.
constexpr int kCaptionBarSquares = 4;

} // namespace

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

int CaptionBarWidth(const QString& caption, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int square = metrics.height() + metrics.height() / 3;
    return metrics.horizontalAdvance(caption) + kCaptionBarSquares * square + 2 * metrics.height();
}
