#include "ModalBox.h"

#include "BoxRules.h"
#include "BoxText.h"
#include "OwnCaptionBar.h"
#include "QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

TBoxKey BoxKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return {event.key() == Qt::Key_C ? 'C' : '\0', (modifiers & Qt::ShiftModifier) != 0,
            (modifiers & Qt::ControlModifier) != 0,
            (modifiers & (Qt::AltModifier | Qt::MetaModifier)) != 0};
}

void PutBoxCopyOnClipboard(const std::string& copy)
{
    QApplication::clipboard()->setText(ShowableText(FromCp1252(copy)));
}

namespace {

// Whether the window that has the focus now is one the box blocks: not the box itself nor one
// of its own, such as a menu over it.
bool BlockedWindowHasFocus(const QWidget& box, const QWindow* now)
{
    return now && box.isVisible() && now != box.windowHandle() &&
           now->transientParent() != box.windowHandle();
}

} // namespace

void KeepFocusOnBox(QWidget& box, std::function<void()> showAgain)
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const auto takeFocusBack = [&box, wayland, showAgain = std::move(showAgain)](QWindow* now) {
        if (!BlockedWindowHasFocus(box, now))
            return;
        if (!wayland) {
            box.raise();
            box.activateWindow();
            return;
        }
        // Not from within the change of focus, which the hiding would change again.
        QTimer::singleShot(0, &box, [&box, showAgain] {
            if (BlockedWindowHasFocus(box, QGuiApplication::focusWindow()))
                showAgain();
        });
    };
    // Connected for the box's lifetime.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box, takeFocusBack);
}

void KeepCaptionEmpty(QWidget& box)
{
    // The platform takes a title as it is unless it is empty; a lone space shows nothing. The
    // widget's own caption stays empty, and that is what screen readers and the copy get.
    if (box.windowTitle().isEmpty() && box.windowHandle())
        box.windowHandle()->setTitle(QStringLiteral(" "));
}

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

// The caption bar's height: a caption bar is about a third taller than its title font.
int CaptionBarHeightFor(const QFont& font)
{
    const int height = BoldMetrics(font).height();
    return height + height / 3;
}

// The caption's width in the bar's title font.
int CaptionTextWidthFor(const QString& caption, const QFont& font)
{
    return BoldMetrics(font).horizontalAdvance(caption);
}

} // namespace

int CaptionBarWidthFor(const QString& caption, const QFont& font)
{
    if (DrawsOwnCaptionBar())
        return OwnCaptionBarWidth(caption, font, {.close = true});
    return CaptionBarWidth(CaptionTextWidthFor(caption, font), CaptionBarHeightFor(font),
                           BoldMetrics(font).height());
}
