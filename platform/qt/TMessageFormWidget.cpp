#include "TMessageFormWidget.h"

#include "BoxRules.h"
#include "BoxText.h"
#include "Fonts.h"
#include "ModalBox.h"
#include "QtText.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QRect ToQRect(const TBounds& bounds)
{
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

TBounds ToBounds(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// The focus keeper comes first and goes last: it notes the active window before the box is made
// over it, and gives the focus back once the box has gone.
struct TFocusKeeperFirst {
    TFocusKeeper focus;
};

class TKeptMessageForm final : private TFocusKeeperFirst, public TMessageFormWidget {
public:
    TKeptMessageForm(const std::string& caption, TMessageIcon icon, const std::string& text)
        : TMessageFormWidget(caption, icon, text, focus.Window())
    {}
};

} // namespace

std::unique_ptr<TBoxWindow> NewMessageForm(const std::string& caption, TMessageIcon icon,
                                           const std::string& text)
{
    return std::make_unique<TKeptMessageForm>(caption, icon, text);
}

TMessageFormWidget::TMessageFormWidget(const std::string& caption, TMessageIcon icon,
                                       const std::string& text, QWidget* parent)
    : TModalBox(caption, text, parent,
                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      TBoxWindow(caption, icon, text)
{
    setWindowTitle(FromCp1252(caption));
    setFont(MessageFont());

    if (icon == TMessageIcon::Information) {
        m_iconLabel = new QLabel(this);
        m_iconLabel->setPixmap(style()
                                   ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                                   .pixmap(kBoxIconSize, kBoxIconSize));
        m_iconLabel->setAccessibleName(QStringLiteral("Information"));
    }
    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A reader reads the whole text, also where the box shows it cut short.
    m_textLabel->setAccessibleName(ShownBoxText(text));

    m_ok = new QPushButton(QString::fromLatin1(kBoxOkCaption), this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Whoever makes the box finds it at its size, the window tests as well as the box recipe.
    ArrangeBoxWindow(*this);
}

int TMessageFormWidget::LineHeight() const
{
    return QFontMetrics(font()).height();
}

TSize TMessageFormWidget::ButtonSizeHint() const
{
    const QSize hint = m_ok->sizeHint();
    return {hint.width(), hint.height()};
}

TBounds TMessageFormWidget::ScreenArea() const
{
    return ToBounds(BoxScreen(parentWidget())->geometry());
}

TBounds TMessageFormWidget::WorkArea() const
{
    return ToBounds(BoxScreenArea(parentWidget()));
}

TSize TMessageFormWidget::LayOutText(int widthLimit, int heightLimit)
{
    m_textLabel->setText(
        FitBoxText(ShownBoxText(Text()), font(), widthLimit, LinesThatFit(font(), heightLimit)));
    const QSize text = m_textLabel->sizeHint();
    return {text.width(), text.height()};
}

int TMessageFormWidget::CaptionClientWidth(int) const
{
    // Measured where the program draws the caption bar itself; else beside the title in the
    // bold face, the margin of that face too.
    return CaptionBarWidthFor(windowTitle(), font());
}

TSize TMessageFormWidget::FrameSize(TSize client) const
{
    // The window manager's frame is known only once the box is shown, where it is centred on its
    // real frame (CentreOnItsScreen); until then the allowance for a caption bar above.
    return {client.width, client.height + kTitleAllowance};
}

void TMessageFormWidget::Arrange(const TBoxArrangement& arrangement, TPoint)
{
    // Inside the frame that the program draws itself where the desktop draws none.
    const QMargins frame = OwnFrameMargins();
    const QPoint client(frame.left(), frame.top());
    if (m_iconLabel)
        m_iconLabel->setGeometry(ToQRect(arrangement.icon).translated(client));
    m_textLabel->setGeometry(ToQRect(arrangement.text).translated(client));
    m_ok->setGeometry(ToQRect(arrangement.button).translated(client));
    setFixedSize(QSize(arrangement.client.width, arrangement.client.height).grownBy(frame));
}

void TMessageFormWidget::RunModal()
{
    RunModalLoop();
}

void TMessageFormWidget::Beep()
{
    QApplication::beep();
}

void TMessageFormWidget::PutOnClipboard(const std::string& text)
{
    PutBoxCopyOnClipboard(text);
}

bool TMessageFormWidget::TakeCopyKeyOf(const TBoxKey& key)
{
    return TakeCopyKey(key.letter, key.shift, key.ctrl, key.alt);
}

void TMessageFormWidget::showEvent(QShowEvent* event)
{
    TModalBox::showEvent(event);
    QAccessibleEvent opened(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&opened);
}
