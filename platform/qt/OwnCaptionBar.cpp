/*
 * Draws a raised frame and a caption bar inside a window and works them with the mouse, on Wayland
 * where the compositor does not decorate; elsewhere the public functions change nothing and report
 * no frame. FrameWindowOurselves makes the window frameless and hangs a TOwnFrame on it, an event
 * filter that paints ahead of the window and turns clicks on the bar into moving, minimising,
 * maximising or closing. Painting, hit testing and the width calculation share the same constants
 * and must stay in step. The window's content has to keep clear of OwnFrameMargins, as the frame
 * lies within the window's own area.
 */
#include "OwnCaptionBar.h"

#include "WaylandDisplay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The classic look, in Qt's pixels: a raised frame of three pixels, the caption bar below its top
// edge, one pixel of button face between the bar and the client area.
constexpr int kBorder = 3;
// The 16-pixel icon leaves one pixel above and below it in the bar, the 14-pixel buttons two.
constexpr int kBarHeight = 18;
constexpr int kBarGap = 1;
constexpr int kBarPadding = 2; // at either end of the bar
constexpr int kItemGap = 2;    // between the icon, the caption and the buttons
constexpr int kIconSize = 16;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kCloseGap = 2;    // the close button stands apart from minimise and maximise
constexpr int kCaptionRoom = 8; // spare room beside a whole caption

const QColor kFace(0xf0, 0xf0, 0xf0);
const QColor kLight(0xff, 0xff, 0xff);
const QColor kLightShadow(0xdf, 0xdf, 0xdf);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x00, 0x00, 0x00);

enum class TCaptionButton { None, Minimise, Maximise, Close };

QFont CaptionFont(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return bold;
}

// The gap counts only if the close button has a neighbour: all three buttons take 16 + 16 + 2 + 16
// = 50 pixels, the close button alone 16. ButtonRect places the buttons by the same sums.
int ButtonsWidth(const TCaptionBarParts& parts)
{
    const int sizing = (parts.minimise ? kButtonWidth : 0) + (parts.maximise ? kButtonWidth : 0);
    const int closing = parts.close ? kButtonWidth : 0;
    return sizing + closing + (sizing && closing ? kCloseGap : 0);
}

// Where the caption begins within the bar.
int CaptionIndent(const TCaptionBarParts& parts)
{
    // With an icon 2 + 16 + 2 + 1 = 21 pixels, without one 3.
    return kBarPadding + (parts.icon ? kIconSize + kItemGap : 0) + 1;
}

// Two nested rings, each one pixel wide. In a ring the bottom and right edges are filled last, so
// the top right and bottom left corners take their colour.
void DrawBevel(QPainter& painter, const QRect& rect, const QColor& topLeftOuter,
               const QColor& bottomRightOuter, const QColor& topLeftInner,
               const QColor& bottomRightInner)
{
    const auto edge = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    edge(rect, topLeftOuter, bottomRightOuter);
    edge(rect.adjusted(1, 1, -1, -1), topLeftInner, bottomRightInner);
}

// Draws the frame and the caption bar and handles the mouse on them, for one window.
class TOwnFrame : public QObject {
public:
    // The window is the QObject parent and so owns the frame, which keeps m_window valid for as
    // long as the filter can be called.
    TOwnFrame(QWidget& window, TCaptionBarParts parts)
        : QObject(&window), m_window(window), m_parts(parts)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            Paint(); // under the window's own painting, which leaves the frame alone
            return false;
        case QEvent::Resize:
            KeepSizeOnceRestored();
            return false;
        // The bar shows the active state, the title and the restore or maximise sign, so a change
        // of one of them repaints the bar alone.
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::WindowTitleChange:
            m_window.update(Bar());
            return false;
        case QEvent::MouseButtonPress:
            // The mouse handlers return true for what they used up, and the window itself then
            // never sees that event.
            return Press(static_cast<QMouseEvent&>(*event));
        case QEvent::MouseButtonRelease:
            return Release(static_cast<QMouseEvent&>(*event));
        case QEvent::MouseButtonDblClick:
            return DoubleClick(static_cast<QMouseEvent&>(*event));
        default:
            return false;
        }
    }

private:
    QRect Bar() const { return {kBorder, kBorder, m_window.width() - 2 * kBorder, kBarHeight}; }

    // Works from the right end leftwards, skipping the buttons the window lacks. In a window 200
    // pixels wide with all three, the right limit starts at 196 + 1 - 2 = 195: close begins at x =
    // 179, maximise at 161 and minimise at 145, each at y = 5. A missing button gets a null
    // rectangle.
    QRect ButtonRect(TCaptionButton button) const
    {
        const QRect bar = Bar();
        const int top = bar.top() + (kBarHeight - kButtonHeight) / 2;
        // QRect::right() is the last column inside the bar, hence the + 1 for the edge just past
        // it.
        int right = bar.right() + 1 - kBarPadding;
        if (m_parts.close) {
            if (button == TCaptionButton::Close)
                return {right - kButtonWidth, top, kButtonWidth, kButtonHeight};
            right -= kButtonWidth + kCloseGap;
        }
        if (m_parts.maximise) {
            if (button == TCaptionButton::Maximise)
                return {right - kButtonWidth, top, kButtonWidth, kButtonHeight};
            right -= kButtonWidth;
        }
        if (m_parts.minimise && button == TCaptionButton::Minimise)
            return {right - kButtonWidth, top, kButtonWidth, kButtonHeight};
        return {};
    }

    TCaptionButton ButtonAt(const QPoint& at) const
    {
        // The null rectangle of a missing button contains no point, so such a button cannot be
        // hit.
        for (TCaptionButton button :
             {TCaptionButton::Minimise, TCaptionButton::Maximise, TCaptionButton::Close})
            if (ButtonRect(button).contains(at))
                return button;
        return TCaptionButton::None;
    }

    void Paint()
    {
        QPainter painter(&m_window);
        DrawBevel(painter, m_window.rect(), kFace, kDarkShadow, kLight, kShadow);
        // The bevel covers the outer two pixels. This fills the face colour inside it, but only
        // down to row 21, where the gap under the bar ends; what lies further down is left to the
        // window.
        painter.fillRect(
            m_window.rect()
                .adjusted(2, 2, -2, -2)
                .intersected(QRect(0, 0, m_window.width(), kBorder + kBarHeight + kBarGap)),
            kFace);

        const QRect bar = Bar();
        const bool active = m_window.isActiveWindow();
        // From the middle of the first column to that of the last: both ends in their colours.
        QLinearGradient shade(QPointF(bar.left() + 0.5, bar.top()),
                              QPointF(bar.right() + 0.5, bar.top()));
        shade.setColorAt(0, active ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
        shade.setColorAt(1, active ? QColor(0x10, 0x84, 0xd0) : QColor(0xb5, 0xb5, 0xb5));
        painter.fillRect(bar, shade);

        if (m_parts.icon) {
            const QIcon icon = m_window.windowIcon();
            icon.paint(&painter,
                       QRect(bar.left() + kBarPadding, bar.top() + (kBarHeight - kIconSize) / 2,
                             kIconSize, kIconSize));
        }

        // With an icon and all three buttons in a window 200 pixels wide, the caption runs from 3
        // + 21 = 24 to 197 - 2 - 50 - 2 = 143, which is 119 pixels. In a very narrow window the
        // difference turns negative and is held at 0.
        const int captionLeft = bar.left() + CaptionIndent(m_parts);
        const int captionRight = bar.right() + 1 - kBarPadding - ButtonsWidth(m_parts) -
                                 (ButtonsWidth(m_parts) ? kItemGap : 0);
        const QFont font = CaptionFont(m_window);
        painter.setFont(font);
        painter.setPen(active ? QColor(0xff, 0xff, 0xff) : QColor(0xdf, 0xdf, 0xdf));
        const QRect captionRect(captionLeft, bar.top(), std::max(0, captionRight - captionLeft),
                                kBarHeight);
        painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(m_window.windowTitle(), Qt::ElideRight,
                                                       captionRect.width()));

        for (TCaptionButton button :
             {TCaptionButton::Minimise, TCaptionButton::Maximise, TCaptionButton::Close})
            if (const QRect rect = ButtonRect(button); !rect.isNull())
                PaintButton(painter, rect, button);
    }

    void PaintButton(QPainter& painter, const QRect& rect, TCaptionButton button)
    {
        // m_pressed changes only on a press and a release, so a held button stays sunken while the
        // pointer strays off it.
        const bool sunken = button == m_pressed;
        painter.fillRect(rect, kFace);
        if (sunken)
            DrawBevel(painter, rect, kDarkShadow, kLight, kShadow, kLightShadow);
        else
            DrawBevel(painter, rect, kLight, kDarkShadow, kLightShadow, kShadow);
        // The sign moves one pixel right and down with a sunken button.
        const QPoint at = rect.topLeft() + (sunken ? QPoint(1, 1) : QPoint());
        const QColor ink = kDarkShadow;
        switch (button) {
        case TCaptionButton::Minimise:
            painter.fillRect(QRect(at + QPoint(4, 9), QSize(6, 2)), ink);
            break;
        case TCaptionButton::Maximise:
            if (m_window.isMaximized()) {
                // Two windows, one behind the other: the box restores the window.
                for (const QPoint& corner : {at + QPoint(6, 2), at + QPoint(3, 5)}) {
                    const QRect pane(corner, QSize(6, 6));
                    // The rear pane is drawn first; filling the front one with the face colour
                    // hides the lines behind it.
                    painter.fillRect(pane, kFace);
                    painter.setPen(ink);
                    // A one-pixel pen draws the right and bottom lines just outside the
                    // rectangle's size, so it is shrunk by one to stay within the pane.
                    painter.drawRect(pane.adjusted(0, 0, -1, -1));
                    painter.fillRect(QRect(pane.left(), pane.top(), pane.width(), 2), ink);
                }
            } else {
                const QRect pane(at + QPoint(3, 2), QSize(9, 9));
                painter.setPen(ink);
                painter.drawRect(pane.adjusted(0, 0, -1, -1));
                painter.fillRect(QRect(pane.left(), pane.top(), pane.width(), 2), ink);
            }
            break;
        case TCaptionButton::Close: {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen pen(ink, 2);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(at + QPoint(4, 3), at + QPoint(11, 10));
            painter.drawLine(at + QPoint(11, 3), at + QPoint(4, 10));
            painter.restore();
            break;
        }
        case TCaptionButton::None:
            break;
        }
    }

    bool Press(const QMouseEvent& event)
    {
        const QPoint at = event.position().toPoint();
        if (event.button() != Qt::LeftButton || !Bar().contains(at))
            return false;
        // Remembered until the release, which decides whether the button acts. A press on the bare
        // bar stores None, and the release that follows is then left to the window.
        m_pressed = ButtonAt(at);
        if (m_pressed != TCaptionButton::None) {
            m_window.update(Bar());
            return true;
        }
        // The compositor moves the window, as it does by its own caption bars.
        if (QWindow* handle = m_window.windowHandle())
            handle->startSystemMove();
        // Used up even when there is no native window to move, so that a press on the bar never
        // reaches the window's content.
        return true;
    }

    bool Release(const QMouseEvent& event)
    {
        if (event.button() != Qt::LeftButton || m_pressed == TCaptionButton::None)
            return false;
        const TCaptionButton pressed = m_pressed;
        // Cleared before Act, so that the button is already up whatever the action sets off.
        m_pressed = TCaptionButton::None;
        m_window.update(Bar());
        // Letting go anywhere but on the same button cancels the click.
        if (ButtonAt(event.position().toPoint()) == pressed)
            Act(pressed);
        return true;
    }

    bool DoubleClick(const QMouseEvent& event)
    {
        const QPoint at = event.position().toPoint();
        if (event.button() != Qt::LeftButton || !Bar().contains(at) ||
            ButtonAt(at) != TCaptionButton::None)
            return false;
        // Without a maximise button the double click does nothing, but is still kept from the
        // window.
        if (m_parts.maximise)
            Act(TCaptionButton::Maximise);
        return true;
    }

    // Closing goes through QWidget::close, so the window's close event can still refuse it.
    void Act(TCaptionButton button)
    {
        switch (button) {
        case TCaptionButton::Minimise:
            m_window.showMinimized();
            break;
        case TCaptionButton::Maximise:
            ToggleMaximised();
            break;
        case TCaptionButton::Close:
            m_window.close();
            break;
        case TCaptionButton::None:
            break;
        }
    }

    // A window of a fixed size is maximised all the same, as by a window manager's maximise
    // box, and keeps its size again once restored: once it has its size back from the
    // compositor, as a window that the compositor still holds maximised must fill the screen.
    void ToggleMaximised()
    {
        if (m_window.isMaximized()) {
            m_window.showNormal();
            return;
        }
        // Equal minimum and maximum sizes mark a fixed window, whose size is noted here. For any
        // other an invalid QSize is stored, which turns KeepSizeOnceRestored off. The maximum has
        // to be lifted first, or it would hold the window below the screen's size.
        m_fixedSize = m_window.minimumSize() == m_window.maximumSize() ? m_window.size() : QSize();
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_window.showMaximized();
    }

    // Runs on each resize. A window fixed at 300 x 200 passes through here at the screen's size
    // without effect; only when it is 300 x 200 again and no longer maximised is that size fixed
    // once more. The note is then dropped, so later resizes do nothing here.
    void KeepSizeOnceRestored()
    {
        if (!m_fixedSize.isValid() || m_window.size() != m_fixedSize ||
            m_window.windowState() & Qt::WindowMaximized)
            return;
        m_window.setFixedSize(m_fixedSize);
        m_fixedSize = QSize();
    }

    QWidget& m_window;
    TCaptionBarParts m_parts;
    TCaptionButton m_pressed = TCaptionButton::None;
    QSize m_fixedSize;
};

} // namespace

bool DrawsOwnCaptionBar()
{
    // Asked once and kept for the program's run, so that frames, margins and measured widths agree
    // for all windows.
    static const bool own = OnWayland() && !CompositorDecorates();
    return own;
}

QMargins OwnFrameMargins()
{
    if (!DrawsOwnCaptionBar())
        return {};
    // The top takes 3 + 18 + 1 = 22 pixels, the other sides 3 each.
    return {kBorder, kBorder + kBarHeight + kBarGap, kBorder, kBorder};
}

// Belongs before the window is shown: setWindowFlags hides a window that is already visible. Call
// it once per window, as each call adds another filter.
void FrameWindowOurselves(QWidget& window, TCaptionBarParts parts)
{
    if (!DrawsOwnCaptionBar())
        return;
    // Only the window's type stays: Qt makes a window with any caption bar hint framed again.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    new TOwnFrame(window, parts);
}

// The width of the bar alone, without the frame's borders. A caption of 100 pixels with only a
// close button needs 3 + 100 + (2 + 16) + 2 + 8 = 131. The bold face must match CaptionFont, or
// the painted caption could be cut short.
int OwnCaptionBarWidth(const QString& caption, const QFont& font, TCaptionBarParts parts)
{
    if (!DrawsOwnCaptionBar())
        return 0;
    QFont bold = font;
    bold.setBold(true);
    const int buttons = ButtonsWidth(parts);
    return CaptionIndent(parts) + QFontMetrics(bold).horizontalAdvance(caption) +
           (buttons ? kItemGap + buttons : 0) + kBarPadding + kCaptionRoom;
}
