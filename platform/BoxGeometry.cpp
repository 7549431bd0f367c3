#include "platform/BoxGeometry.h"

#include "platform/X11Window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int kMinimumButtonWidth = 75;
// A caption bar holds the window's icon and its minimise, maximise and close buttons besides the
// caption.
constexpr int kCaptionBarSquares = 4;

// The frame around the window as far as it is known: Qt's own once the window manager has framed
// the window, before that the window manager's answer where it gives one.
QMargins FrameMargins(QWidget& window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    if (!known.isNull())
        return known;
    const std::optional<QMargins> extents = FrameExtentsBeforeMapping(window);
    if (!extents)
        return known;
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                    qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
}

} // namespace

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
    const QMargins frame = FrameMargins(window);
    const QPoint corner = CentredOn(window.screen()->geometry(), window.size().grownBy(frame));
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window.size()));
}

int CaptionBarWidth(const QString& caption, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int square = metrics.height() + metrics.height() / 3;
    return metrics.horizontalAdvance(caption) + kCaptionBarSquares * square + 2 * metrics.height();
}

QRect BoxScreenArea(const QWidget* parent)
{
    return (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
}
