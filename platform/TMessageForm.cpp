/*
 * Shows a modal message box whose parts are placed by hand instead of by a Qt layout. Execute
 * builds the box on the stack and blocks in exec() until it is closed; the constructor creates the
 * parts, and Arrange then measures them and fixes the window's size. m_text keeps the complete
 * text, while the label shows a version fitted to the screen. The caption and copy helpers are
 * free functions because TStandardMessageBox uses them too.
 */
#include "platform/TMessageForm.h"

#include "platform/BoxGeometry.h"
#include "platform/BoxText.h"
#include "platform/TFocusKeeper.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kIconSize = 32;
const QString kOkCaption = QStringLiteral("OK");

} // namespace

// Needs the native window, which exists only once the box is being shown; called earlier, it does
// nothing. That is why the boxes call it from showEvent().
void KeepCaptionEmpty(QWidget& box)
{
    // The platform takes a title as it is unless it is empty; a lone space shows nothing. The
    // widget's own caption stays empty, and that is what screen readers and the copy get.
    if (box.windowTitle().isEmpty() && box.windowHandle())
        box.windowHandle()->setTitle(QStringLiteral(" "));
}

bool IsBoxCopyKey(const QKeyEvent* event)
{
    // The keypad flag is masked out, and the rest must be Ctrl alone, so Ctrl+Shift+C does not
    // copy.
    return event->key() == Qt::Key_C &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void CopyBoxToClipboard(const QString& caption, const QString& text, const QStringList& buttons)
{
    QApplication::beep();
    QApplication::clipboard()->setText(BoxCopyText(caption, text, buttons));
}

TMessageForm::TMessageForm(const QString& caption, TMessageIcon icon, const QString& text,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_text(ShowableText(text))
{
    setWindowTitle(caption);
    // A plain QDialog would not get the message box font by itself. It is set before Arrange(),
    // which measures with font().
    setFont(QApplication::font("QMessageBox"));
    setWindowModality(Qt::ApplicationModal);

    if (icon == TMessageIcon::Information) {
        m_iconLabel = new QLabel(this);
        m_iconLabel->setPixmap(style()
                                   ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                                   .pixmap(kIconSize, kIconSize));
        m_iconLabel->setAccessibleName(QStringLiteral("Information"));
    }
    m_textLabel = new QLabel(this);
    // Without this, QLabel would guess the format and could render text that looks like markup as
    // rich text.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A reader reads the whole text, also where the box shows it cut short.
    m_textLabel->setAccessibleName(WithLineFeeds(m_text));

    m_ok = new QPushButton(kOkCaption, this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    Arrange();
}

void TMessageForm::Arrange()
{
    const QRect screenArea = BoxScreenArea(parentWidget());
    const BoxSpacing spacing = SpacingFor(font());
    const QSize button = ButtonSize(*m_ok, spacing);
    // All the height that the text cannot have. The icon is not counted, as it stands beside the
    // text.
    const int chromeHeight = 2 * spacing.margin + spacing.gap + button.height() + kTitleAllowance;

    m_textLabel->setText(FitBoxText(m_text, font(), screenArea.width() / 2,
                                    LinesThatFit(font(), screenArea.height() - chromeHeight)));
    const QSize text = m_textLabel->sizeHint();

    const int iconWidth = m_iconLabel ? kIconSize + spacing.gap : 0;
    const int contentWidth = iconWidth + text.width();
    const int contentHeight = std::max(m_iconLabel ? kIconSize : 0, text.height());
    // For example, with margin and gap 10, an icon, text of 200 x 40 and a button of 80 x 25, the
    // content is 242 x 40. The client area is then 262 x 95, unless the caption needs more width,
    // and the button stands at (91, 60), which leaves the margin of 10 below it.
    const int clientWidth = std::max(std::max(contentWidth, button.width()) + 2 * spacing.margin,
                                     CaptionBarWidth(windowTitle(), font()));
    const int clientHeight = contentHeight + spacing.gap + button.height() + 2 * spacing.margin;

    if (m_iconLabel)
        m_iconLabel->setGeometry(spacing.margin, spacing.margin, kIconSize, kIconSize);
    m_textLabel->setGeometry(spacing.margin + iconWidth, spacing.margin, text.width(),
                             text.height());
    m_ok->setGeometry((clientWidth - button.width()) / 2,
                      spacing.margin + contentHeight + spacing.gap, button.width(),
                      button.height());
    setFixedSize(clientWidth, clientHeight);
}

void TMessageForm::showEvent(QShowEvent* event)
{
    KeepCaptionEmpty(*this);
    CentreOnItsScreen(*this);
    QDialog::showEvent(event);
}

void TMessageForm::Execute(const QString& caption, TMessageIcon icon, const QString& text)
{
    // Declared before the box and so destroyed after it: the box is already gone when the keeper's
    // destructor runs.
    const TFocusKeeper focus;
    TMessageForm box(caption, icon, text, focus.Window());
    box.exec();
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    if (IsBoxCopyKey(event)) {
        // Copies m_text, not the label's text, which may be wrapped or cut short.
        CopyBoxToClipboard(windowTitle(), m_text, {m_ok->text()});
        return;
    }
    QDialog::keyPressEvent(event);
}
