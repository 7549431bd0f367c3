#include "TMessageFormWidget.h"

#include "BoxGeometry.h"
#include "BoxRules.h"
#include "BoxText.h"
#include "Fonts.h"
#include "QtText.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

const QString kOkCaption = QStringLiteral("OK");

QRect ToQRect(const TBounds& bounds)
{
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

} // namespace

void TMessageForm::Execute(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    TMessageFormWidget::Execute<TMessageFormWidget>(caption, icon, text);
}

TMessageFormWidget::TMessageFormWidget(const std::string& caption, TMessageIcon icon,
                                       const std::string& text, QWidget* parent)
    : TModalBox(caption, text, parent,
                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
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

    m_ok = new QPushButton(kOkCaption, this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    Arrange();
}

std::vector<std::string> TMessageFormWidget::ButtonLabels() const
{
    return {ToCp1252(m_ok->text())};
}

void TMessageFormWidget::showEvent(QShowEvent* event)
{
    TModalBox::showEvent(event);
    QAccessibleEvent opened(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&opened);
}

void TMessageFormWidget::Arrange()
{
    const QRect screenArea = BoxScreenArea(parentWidget());
    const TBoxSpacing spacing = SpacingFor(font());
    const QSize hint = m_ok->sizeHint();
    const TSize button = BoxButtonSize({hint.width(), hint.height()}, spacing);
    const int chromeHeight = 2 * spacing.margin + spacing.gap + button.height + kTitleAllowance;

    m_textLabel->setText(FitBoxText(ShownBoxText(Text()), font(),
                                    BoxTextWidthLimit(screenArea.width()),
                                    LinesThatFit(font(), screenArea.height() - chromeHeight)));
    const QSize text = m_textLabel->sizeHint();

    const TBoxArrangement arrangement =
        ArrangeBox({.text = {text.width(), text.height()},
                    .hasIcon = m_iconLabel != nullptr,
                    .button = button,
                    .spacing = spacing,
                    .captionWidth = CaptionBarWidthFor(windowTitle(), font())});
    // Inside the frame that the program draws itself where the desktop draws none.
    const QMargins frame = OwnFrameMargins();
    const QPoint client(frame.left(), frame.top());
    if (m_iconLabel)
        m_iconLabel->setGeometry(ToQRect(arrangement.icon).translated(client));
    m_textLabel->setGeometry(ToQRect(arrangement.text).translated(client));
    m_ok->setGeometry(ToQRect(arrangement.button).translated(client));
    setFixedSize(QSize(arrangement.client.width, arrangement.client.height).grownBy(frame));
}
